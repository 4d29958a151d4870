# The program's Windows icon, drawn at build time from app/mmtimer.svg, the one drawing
# the Linux desktop shows too: every size that Windows asks for (the title bar and the
# taskbar at 100 % to 250 %, Explorer's views up to "extra large") in one .ico, each
# rendered from the vector at its own size rather than scaled from another. 256 px is
# kept as PNG, as Windows Vista and later read it, so that the file stays small.
#
# Sets MMTIMER_WINDOWS_ICON, the absolute path of the .ico in the build tree, and adds
# the target mmtimer_icon, which makes it; whatever uses the file depends on the target.

find_program(MMTIMER_RSVG_CONVERT rsvg-convert REQUIRED)  # Debian's librsvg2-bin
find_program(MMTIMER_ICOTOOL icotool REQUIRED)  # Debian's icoutils

set(MMTIMER_WINDOWS_ICON_SOURCE ${PROJECT_SOURCE_DIR}/app/mmtimer.svg)
set(MMTIMER_WINDOWS_ICON ${PROJECT_BINARY_DIR}/icon/mmtimer.ico)
set(MMTIMER_WINDOWS_ICON_SIZES 16 20 24 32 40 48 64 256)

set(icon_images)
set(icon_commands)
foreach(size IN LISTS MMTIMER_WINDOWS_ICON_SIZES)
  set(image ${PROJECT_BINARY_DIR}/icon/mmtimer-${size}.png)
  list(APPEND icon_commands
    COMMAND ${MMTIMER_RSVG_CONVERT} --width=${size} --height=${size} --output=${image} ${MMTIMER_WINDOWS_ICON_SOURCE})
  if(size GREATER_EQUAL 256)
    list(APPEND icon_images --raw=${image})
  else()
    list(APPEND icon_images ${image})
  endif()
endforeach()

add_custom_command(OUTPUT ${MMTIMER_WINDOWS_ICON}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/icon
  ${icon_commands}
  COMMAND ${MMTIMER_ICOTOOL} --create --output=${MMTIMER_WINDOWS_ICON} ${icon_images}
  DEPENDS ${MMTIMER_WINDOWS_ICON_SOURCE}
  COMMENT "Drawing the Windows icon from mmtimer.svg"
  VERBATIM)
add_custom_target(mmtimer_icon DEPENDS ${MMTIMER_WINDOWS_ICON})
unset(icon_images)
unset(icon_commands)
