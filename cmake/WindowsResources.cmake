# What makes a Windows executable look like a Windows program: the icon,
# the version resource and the application manifest, compiled by the
# mingw resource compiler into the program.
#
#   karbules_windows_resources(TARGET DESCRIPTION "text" [UTF8_CODE_PAGE])
#
# UTF8_CODE_PAGE: the program hands UTF-8 to narrow (ANSI) calls of the
# system or the C++ runtime, which then need UTF-8 as the active code page
# (Windows 10 1903 and later; older ones keep the user's code page).
# Outside a Windows build the call does nothing, so a target may call it
# unconditionally.
if(NOT WIN32)
    function(karbules_windows_resources)
    endfunction()
    return()
endif()

enable_language(RC)
set(KARBULES_RESOURCES_DIR ${CMAKE_CURRENT_LIST_DIR}/../packaging/windows)
set(KARBULES_RESOURCES_OUT ${CMAKE_BINARY_DIR}/windows-resources)
# Every size Windows asks for at the usual scalings: 16 to 48 for lists,
# menus and the taskbar (100 % to 250 %), 64 to 256 for Explorer's views.
set(KARBULES_ICON_SIZES 16 20 24 32 40 48 64 96 128 256)

# The company and the copyright notice as the licence states them; the
# version as the project states it. The Debian changelog must agree with
# it (the resources test checks both).
file(STRINGS ${CMAKE_SOURCE_DIR}/LICENSE KARBULES_COPYRIGHT REGEX "^Copyright " LIMIT_COUNT 1)
string(REGEX REPLACE "^Copyright \\(c\\) [0-9-]+ (.)(.*)$" "\\1" first "${KARBULES_COPYRIGHT}")
string(REGEX REPLACE "^Copyright \\(c\\) [0-9-]+ (.)(.*)$" "\\2" rest "${KARBULES_COPYRIGHT}")
string(TOUPPER "${first}" first)
set(KARBULES_COMPANY "${first}${rest}")
set(KARBULES_COPYRIGHT_TEXT "${KARBULES_COPYRIGHT}")
# The resource compiler reads its strings in Windows-1252, where 0251 is
# the copyright sign.
string(REPLACE "(c)" "\\251" KARBULES_COPYRIGHT "${KARBULES_COPYRIGHT}")

# One icon for every program, from the project's SVG. The largest size is
# kept as PNG (as Windows Vista and later read it), the others as bitmaps,
# which every version reads.
function(karbules_windows_icon out)
    find_program(RSVG_CONVERT rsvg-convert REQUIRED)
    find_program(ICOTOOL icotool REQUIRED)
    set(svg ${CMAKE_SOURCE_DIR}/data/icons/karbules.svg)
    set(ico ${KARBULES_RESOURCES_OUT}/karbules.ico)
    set(pngs)
    set(commands)
    foreach(size ${KARBULES_ICON_SIZES})
        set(png ${KARBULES_RESOURCES_OUT}/icon-${size}.png)
        list(APPEND commands COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${svg})
        if(size EQUAL 256)
            list(APPEND pngs --raw=${png})
        else()
            list(APPEND pngs ${png})
        endif()
    endforeach()
    add_custom_command(OUTPUT ${ico}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${KARBULES_RESOURCES_OUT}
        ${commands}
        COMMAND ${ICOTOOL} -c -o ${ico} ${pngs}
        DEPENDS ${svg}
        COMMENT "Making the Windows icon from karbules.svg"
        VERBATIM)
    add_custom_target(karbules_windows_icon DEPENDS ${ico})
    set(${out} ${ico} PARENT_SCOPE)
endfunction()

function(karbules_windows_resources target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "UTF8_CODE_PAGE" "DESCRIPTION" "")
    if(NOT arg_DESCRIPTION)
        message(FATAL_ERROR "karbules_windows_resources(${target}): DESCRIPTION is missing")
    endif()
    set(res_icon ${KARBULES_RESOURCES_OUT}/karbules.ico)
    if(NOT TARGET karbules_windows_icon)
        karbules_windows_icon(res_icon)
    endif()

    get_target_property(name ${target} OUTPUT_NAME)
    if(NOT name)
        set(name ${target})
    endif()
    set(res_file_name ${name}.exe)
    set(res_internal_name ${name})
    set(res_description ${arg_DESCRIPTION})
    set(res_company ${KARBULES_COMPANY})
    set(res_copyright ${KARBULES_COPYRIGHT})
    set(res_assembly_name ${KARBULES_APP_ID}.${name})
    # Four numbers each: major, minor, then zeros where the project has none.
    set(res_version_dots ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.0.0)
    set(res_version_commas ${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},0,0)
    set(res_code_page "")
    if(arg_UTF8_CODE_PAGE)
        set(res_code_page "\n      <!-- Narrow strings are UTF-8 throughout. -->\n      <activeCodePage xmlns=\"http://schemas.microsoft.com/SMI/2019/WindowsSettings\">UTF-8</activeCodePage>")
    endif()

    set(res_manifest ${KARBULES_RESOURCES_OUT}/${name}.manifest)
    set(rc ${KARBULES_RESOURCES_OUT}/${name}.rc)
    configure_file(${KARBULES_RESOURCES_DIR}/karbules.manifest.in ${res_manifest} @ONLY)
    configure_file(${KARBULES_RESOURCES_DIR}/karbules.rc.in ${rc} @ONLY)
    set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS "${res_icon};${res_manifest}")
    target_sources(${target} PRIVATE ${rc})
    add_dependencies(${target} karbules_windows_icon)
endfunction()
