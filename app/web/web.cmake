# The game for a browser: the same game library, a host main that hands frames to the browser,
# and the assets and the fallback font preloaded into lumivar.data. The CJK face is not in it:
# the page places it (see docs/web.md).
add_executable(lumivar app/web/web_main.cpp)
target_link_libraries(lumivar PRIVATE lumivar_game)
set_target_properties(lumivar PROPERTIES SUFFIX ".js")
set(LUMIVAR_WEB_FALLBACK_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf" CACHE FILEPATH
    "DejaVu Sans, preloaded as /fonts/DejaVuSans.ttf")
target_link_options(lumivar PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
  -sFORCE_FILESYSTEM=1 -sEXIT_RUNTIME=0 -lidbfs.js
  -sEXPORTED_RUNTIME_METHODS=FS,ccall,cwrap,UTF8ToString,addRunDependency,removeRunDependency
  -sENVIRONMENT=web
  # SDL's renderer needs no WebGL extension; turning every one on costs a start some 0.1 s.
  -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0
  --pre-js ${CMAKE_SOURCE_DIR}/app/web/pre.js
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${LUMIVAR_WEB_FALLBACK_FONT}@/fonts/DejaVuSans.ttf"
  "SHELL:--exclude-file *.md")
set_property(TARGET lumivar APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/app/web/pre.js)

# What a first visit's first screen rasterises, prepared at build time by the same game code
# under node (app/web/prepare_main.cpp); web/assemble.sh runs it and ships what it packs.
add_executable(lumivar-prepare app/web/prepare_main.cpp)
target_link_libraries(lumivar-prepare PRIVATE lumivar_game)
set_target_properties(lumivar-prepare PROPERTIES SUFFIX ".js")
target_link_options(lumivar-prepare PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
  -sFORCE_FILESYSTEM=1 -sEXIT_RUNTIME=1 -lnodefs.js -sENVIRONMENT=node
  "SHELL:--embed-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--embed-file ${LUMIVAR_WEB_FALLBACK_FONT}@/fonts/DejaVuSans.ttf"
  "SHELL:--exclude-file *.md")
