# pz_pkg(PREFIX module): the library `module` as the target PkgConfig::PREFIX. On a desktop it comes
# from the system through pkg-config; in the browser build from what cmake/Web.cmake provides
# (a library built from source, or nothing where the browser itself stands in, as WebGL does for
# libepoxy).
function(pz_pkg prefix module)
  if(TARGET PkgConfig::${prefix})
    return()
  endif()
  if(EMSCRIPTEN)
    if(NOT TARGET pz_web::${module})
      message(FATAL_ERROR "The browser build has no '${module}'")
    endif()
    add_library(PkgConfig::${prefix} INTERFACE IMPORTED GLOBAL)
    target_link_libraries(PkgConfig::${prefix} INTERFACE pz_web::${module})
  else()
    pkg_check_modules(${prefix} REQUIRED IMPORTED_TARGET GLOBAL ${module})
  endif()
endfunction()
