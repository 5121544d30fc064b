# The pictures are drawn once, as SVG in resources/, and turned into PNGs at
# build time by rsvg-convert (Debian's librsvg2-bin): the program, the
# Windows icon file and the package's menu icons all use the same drawing,
# and nothing at run time needs Qt Svg, which cannot be built for Windows.
find_program(TSUZURI_RSVG_CONVERT rsvg-convert)
if(NOT TSUZURI_RSVG_CONVERT)
    message(FATAL_ERROR "rsvg-convert (librsvg2-bin) is needed; scripts/setup.sh installs it")
endif()

# tsuzuri_rasterise(<svg in resources/> <png path> <width> <height>)
function(tsuzuri_rasterise svg png width height)
    get_filename_component(dir ${png} DIRECTORY)
    add_custom_command(OUTPUT ${png}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
        COMMAND ${TSUZURI_RSVG_CONVERT} -w ${width} -h ${height} -o ${png}
                ${CMAKE_SOURCE_DIR}/resources/${svg}
        DEPENDS ${CMAKE_SOURCE_DIR}/resources/${svg}
        VERBATIM)
endfunction()

# The banner is drawn before the main window first appears, where decoding a
# PNG costs more than the rest of its page: it is kept as a plain PPM
# (netpbm's pngtopam), which Qt reads without a decoder.
find_program(TSUZURI_PNGTOPAM pngtopam)
if(NOT TSUZURI_PNGTOPAM)
    message(FATAL_ERROR "pngtopam (netpbm) is needed; scripts/setup.sh installs it")
endif()

# tsuzuri_rasterise_ppm(<svg in resources/> <ppm path> <width> <height>):
# an opaque picture as binary PPM.
function(tsuzuri_rasterise_ppm svg ppm width height)
    get_filename_component(dir ${ppm} DIRECTORY)
    get_filename_component(name ${ppm} NAME_WE)
    set(png ${dir}/${name}.ppm.png)
    add_custom_command(OUTPUT ${ppm}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
        COMMAND ${TSUZURI_RSVG_CONVERT} -w ${width} -h ${height} -o ${png}
                ${CMAKE_SOURCE_DIR}/resources/${svg}
        COMMAND sh -c "\"$0\" \"$1\" > \"$2\"" ${TSUZURI_PNGTOPAM} ${png} ${ppm}
        DEPENDS ${CMAKE_SOURCE_DIR}/resources/${svg}
        VERBATIM)
endfunction()
