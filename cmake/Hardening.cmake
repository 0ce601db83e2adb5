# The hardening every program handed to users is built with, the same as a Debian package of
# its own gets: position-independent executable, stack protector, fortified libc calls, stack
# clash protection, control-flow protection, and relocations resolved and sealed at start-up.
# Sanitizer and fuzz builds keep their own instrumentation and are left as they are; the
# browser program runs inside the browser's sandbox and has none of these.
if(OPTIK_SANITIZE OR OPTIK_FUZZ OR EMSCRIPTEN)
  return()
endif()

add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
# Fortified calls need optimisation; a Debug build would only warn about them.
add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)

if(WIN32)
  # MinGW-w64: the program brings its own stack guard (platform/windows/StackGuard.cpp); the
  # fortified calls' helpers come from libssp, linked statically like everything else. The
  # loader randomises the program's place in the whole 64-bit address space and never runs
  # its data.
  add_link_options(-fstack-protector-strong -Wl,--dynamicbase -Wl,--high-entropy-va
                   -Wl,--nxcompat)
  return()
endif()

# Position-independent code for executables only (-fPIE, not -fPIC): the libraries are linked
# into the program, so calls between them stay direct.
add_compile_options(-fPIE -fstack-clash-protection -fcf-protection)
add_link_options(-pie -Wl,-z,relro -Wl,-z,now)
