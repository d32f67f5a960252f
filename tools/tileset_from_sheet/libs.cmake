target_link_libraries(${name} PRIVATE kestal_tiled)
