# Text drawing loads the built driver and the built system font.
target_compile_definitions(bench_${name} PRIVATE KESTAL_BASE_DIR="${KESTAL_BASE}")
add_dependencies(bench_${name} standard32 system_resources)
