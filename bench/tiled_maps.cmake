# The Tiled maps benchmark loads the built plug-in from the base directory.
target_compile_definitions(bench_${name} PRIVATE KESTAL_BASE_DIR="${KESTAL_BASE}")
add_dependencies(bench_${name} standard32)
