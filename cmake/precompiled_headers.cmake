# Precompiled headers and unity builds. Much of a translation unit's compile time here goes
# to the same heavy headers (nlohmann JSON, GoogleTest, Qt): each family of targets gets one
# header set, compiled once by a small carrier library and reused by every target of it.
option(COGWRIGHT_PCH "Precompile the heavy headers shared by many sources" ON)

set(cw_pch_std <algorithm> <array> <cmath> <functional> <map> <memory> <optional> <string>
    <string_view> <utility> <variant> <vector>)
# cw_pch_plain (the standard headers) serves the core modules that do not touch JSON.
set(cw_pch_core ${cw_pch_std} <nlohmann/json.hpp>)
set(cw_pch_test ${cw_pch_core} <gtest/gtest.h>)
set(cw_pch_qt ${cw_pch_core} <QApplication> <QHBoxLayout> <QKeyEvent> <QLabel> <QPainter>
    <QString> <QTimer> <QVBoxLayout> <QWidget>)

# cw_pch_carrier(name HEADERS … [LIBS …]): an object library with one empty source that holds
# the precompiled headers; LIBS give it the include folders and flags its users have.
function(cw_pch_carrier name)
  cmake_parse_arguments(ARG "" "" "HEADERS;LIBS" ${ARGN})
  if(NOT COGWRIGHT_PCH)
    return()
  endif()
  set(source ${CMAKE_BINARY_DIR}/pch/${name}.cpp)
  if(NOT EXISTS ${source})
    file(WRITE ${source} "// Carries the precompiled headers of ${name}.\n")
  endif()
  add_library(${name} OBJECT ${source})
  target_precompile_headers(${name} PRIVATE ${ARG_HEADERS})
  target_link_libraries(${name} PRIVATE cogwright_warnings ${ARG_LIBS})
endfunction()

function(cw_use_pch target carrier)
  if(COGWRIGHT_PCH AND TARGET ${carrier})
    target_precompile_headers(${target} REUSE_FROM ${carrier})
  endif()
endfunction()

# Unity builds compile a target's sources in batches, so that the templates they share
# (GoogleTest's, the JSON library's, the standard library's, Qt's) are instantiated once a
# batch rather than once a file. Names private to a source must therefore differ across the
# sources of a target. Every source still compiles on its own: the `ci-nounity` preset
# checks that.
option(COGWRIGHT_UNITY "Compile libraries and test suites in unity batches" ON)

function(cw_unity target)
  if(COGWRIGHT_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  endif()
endfunction()
