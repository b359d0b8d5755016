# The Debian package (`make deb`): CPack's DEB generator over the install rules. dpkg-shlibdeps finds the
# shared libraries the two programs link; what they load at run time without linking it is named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${VNTL_PACKAGE_NAME})
set(CPACK_PACKAGE_VENDOR "The Vantrel developers")
set(CPACK_PACKAGE_CONTACT ${VNTL_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Morse code practice and sending program")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Vantrel turns text into Morse code with exact timing and a clean, click-free
tone. It sends typed or loaded text, or pages of practice groups drawn from the
characters chosen, at code and character speeds from 3 to 50 words per minute,
with pause, resume and cancel. It teaches the Koch method's lessons, scores the
copy typed while listening and plots the progress, sounds keys as they are
typed, and exports audio to WAV, FLAC, Ogg Vorbis or MP3, also from the command
line with vntlw-render.")
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://github.com/vantrel/vantrel")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The windows need Qt's platform plugins (X11, Wayland) and its SVG image plugin for the icons; the ALSA
# device "pulse" reaches the desktop's sound server.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libqt6svg6")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libasound2-plugins")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
