# SpiderMonkey is built without RTTI, so a class deriving from one of its
# polymorphic classes (a proxy handler) must be compiled without it too, or
# its vtable names type information that libmozjs does not export.
set_source_files_properties(${CMAKE_SOURCE_DIR}/script/api/ByteArray.cpp
  PROPERTIES COMPILE_OPTIONS -fno-rtti)
