# `cmake --install build --prefix P` (or `make install PREFIX=P`) lays the game
# out as a desktop expects: the program in P/bin, everything it reads in
# P/share/totem-riff (found from the program, see main), and the launcher,
# the software centre's description and the icons where desktops look, and
# the licences and credits in P/share/doc/totem-riff.
# The player's files are never installed: the game makes them on first start.
set(TOTEM_APP_ID io.github.totemriff.TotemRiff)
set(TOTEM_INSTALL_DATA ${CMAKE_INSTALL_DATADIR}/totem-riff)

install(TARGETS totem-riff RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

if(TOTEM_CONTENT)
  install(DIRECTORY ${TOTEM_GAME_DIR}/ DESTINATION ${TOTEM_INSTALL_DATA}
    REGEX "/totem-riff$" EXCLUDE
    REGEX "/User\\.dat[^/]*$" EXCLUDE
    REGEX "/options\\.dat[^/]*$" EXCLUDE
    REGEX "/timing\\.ini[^/]*$" EXCLUDE
    REGEX "/songscores\\.txt[^/]*$" EXCLUDE
    REGEX "\\.tmp$" EXCLUDE
    REGEX "/(play|website)\\.url$" EXCLUDE)

  # The links to the local pages name them relative to the link, so they
  # still lead there when the installation is moved.
  set(links_dir ${CMAKE_BINARY_DIR}/install-links)
  foreach(link "play.url:play.html" "website.url:index.html")
    string(REPLACE ":" ";" link_list ${link})
    list(GET link_list 0 url)
    list(GET link_list 1 page)
    file(WRITE ${links_dir}/${url} "[InternetShortcut]\r\nURL=www/${page}\r\n")
    install(FILES ${links_dir}/${url} DESTINATION ${TOTEM_INSTALL_DATA})
  endforeach()

  foreach(size ${TOTEM_ICON_SIZES})
    install(FILES ${TOTEM_ICON_DIR}/${size}x${size}/totem-riff.png
      DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
  install(FILES ${TOTEM_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endif()

# The licences of the code and of the content, and the credits with the
# notices the fonts' and the soundfont's licences ask to travel with them.
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/LICENSE-CONTENT ${CMAKE_SOURCE_DIR}/CREDITS
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/totem-riff)

install(FILES ${TOTEM_ASSETS}/desktop/${TOTEM_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${TOTEM_ASSETS}/desktop/${TOTEM_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
