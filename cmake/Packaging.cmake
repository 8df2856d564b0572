# The Debian package, built by scripts/package.sh through "cpack -G DEB".
set(KARBULES_MAINTAINER "The Karbules developers <karbules@example.org>")
set(KARBULES_DEB_RELEASE 1)
set(KARBULES_DEB_VERSION ${PROJECT_VERSION}-${KARBULES_DEB_RELEASE})

if(KARBULES_DEBIAN)
    # The licence as Debian's copyright file: the MIT text, each line
    # indented by one blank and empty lines written as " .".
    file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE license_lines)
    list(POP_FRONT license_lines) # the title "MIT License"
    list(POP_FRONT license_lines) # and the empty line below it
    set(KARBULES_LICENSE_TEXT "")
    foreach(line IN LISTS license_lines)
        if(line STREQUAL "")
            set(line ".")
        endif()
        string(APPEND KARBULES_LICENSE_TEXT " ${line}\n")
    endforeach()
    string(STRIP "${KARBULES_LICENSE_TEXT}" KARBULES_LICENSE_TEXT)
    set(KARBULES_LICENSE_TEXT " ${KARBULES_LICENSE_TEXT}")
    set(debian_dir ${CMAKE_BINARY_DIR}/debian)
    configure_file(data/debian/copyright.in ${debian_dir}/copyright @ONLY)
    install(FILES ${debian_dir}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

    execute_process(COMMAND date -u -R -d "${KARBULES_RELEASE_DATE} 12:00"
                    OUTPUT_VARIABLE KARBULES_RELEASE_DATE_RFC2822
                    OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    configure_file(data/debian/changelog.Debian.in ${debian_dir}/changelog.Debian @ONLY)
    add_custom_command(
        OUTPUT ${debian_dir}/changelog.Debian.gz
        COMMAND gzip -9 -n -c ${debian_dir}/changelog.Debian > ${debian_dir}/changelog.Debian.gz
        DEPENDS ${debian_dir}/changelog.Debian)
    add_custom_target(karbules_debian_changelog ALL DEPENDS ${debian_dir}/changelog.Debian.gz)
    install(FILES ${debian_dir}/changelog.Debian.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
    install(FILES data/debian/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
            RENAME karbules)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME karbules)
set(CPACK_PACKAGE_VENDOR "The Karbules developers")
set(CPACK_PACKAGE_CONTACT ${KARBULES_MAINTAINER})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "one saying, quotation or joke at a time from your own collections")
# Plain paragraphs: CPack puts the summary above them and indents them as a
# control file wants.
set(CPACK_PACKAGE_DESCRIPTION
    "Karbules shows one short text at a time, a saying, a quotation or a joke,
picked at random from plain-text collections on disk. Every start and every
press of Space shows another one, and the texts of a collection do not come
back before all of them have been shown. It keeps favourites, finds text in
the shown karbule, can start at login and has a borderless terminal look with
colours of its own.

karbules-cli shows and manages karbules from a terminal, on the same
settings. A sample collection of proverbs is included.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${KARBULES_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_RELEASE ${KARBULES_DEB_RELEASE})
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${KARBULES_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
include(CPack)
