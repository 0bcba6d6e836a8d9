# Compile-time savings for the project's C++ targets, behind one call:
#
#   tallowmere_target_build_speedups(<target> [NO_UNITY] [APART <folder>...] [BATCH <files>])
#
# In the sanitizer build most of a translation unit's time goes to parsing
# the Qt and standard headers and to compiling the inline functions and
# templates they bring, again in every file. Two remedies, each with an
# option to turn it off (e.g. to check that every file includes what it uses):
#
# TALLOWMERE_PCH    the commonly used Qt, standard-library and test headers
#                   are precompiled once per kind of target and reused by
#                   every target of that kind (REUSE_FROM), so a hundred test,
#                   benchmark and picture programs do not each pay for their
#                   own precompiled header.
# TALLOWMERE_UNITY  files are compiled in batches (unity build): a batch
#                   parses its headers and compiles each inline function once.
#                   Files whose file-local names clash go into different
#                   batches of their folder (scripts/unity-groups.py).
#
# NO_UNITY keeps a target's files apart: for targets made of files that each
# define the same file-local names by design (the helper's verbs). APART keeps
# the files of the named folders (relative to the target's source folder, with
# their subfolders) apart and batches the rest: for a library whose objects are
# also archive members that a program picks one by one. BATCH sets the files
# per batch for the target (TALLOWMERE_UNITY_BATCH otherwise).
#
# The call only marks the target: the work is done once the whole project is
# configured, when the target's libraries (which choose the precompiled
# header) are all known.
option(TALLOWMERE_PCH "Precompile common headers" ON)
option(TALLOWMERE_UNITY "Compile the sources in batches (unity build)" ON)
# Most of a sanitizer build's compile time is the compiler's back end at work
# on the inline functions and templates a batch uses (the test macros, Qt's
# containers and strings), which each batch compiles again for itself: a
# batch of sixteen files costs about 15 % less than two of eight. Larger
# batches gain little more: most folders hold fewer than sixteen files, and a
# batch's time follows its source size with only a couple of seconds shared.
# A whole cold build with thirty-two files a batch took 2 % fewer CPU-seconds
# (307 batches for 330), its largest batch 30 % longer (140 s) and 10 % more
# memory (2.3 GB).
set(TALLOWMERE_UNITY_BATCH 16 CACHE STRING "Files per unity batch")

# Files compiled on their own in unity builds, one file name a line (folders
# move): the core library's files whose batch would hand a program that picks
# the archive's members one by one (furrow-core) a field library, libcurl or
# more of the core than it uses. A name clash between two files' file-local
# names (anonymous namespace, static, macros) needs no entry: the batches are
# packed so that no two files of one batch define the same one
# (scripts/unity-groups.py, read as scripts/unity-clashes.py reads them). A
# clash that reading misses shows as a redefinition error in a
# Unity/unity_<folder>_<n>_cxx.cxx step; adding the later file's name here
# compiles it alone. An entry no file bears any more is reported when the
# project is configured.
set(tallowmere_unity_solo
  GitRepos.cpp
  Indexer.cpp
  SmartOrganizerEngine.cpp
  SmartRenameHelper.cpp
  OrganizerSorting.cpp
  MenuBarPreferences.cpp
  FinderTagRegistry.cpp
  SmartRenameSuggestions.cpp
  ImageReading.cpp
  IndexerMarker.cpp
  SearcherMaintenance.cpp
  # Clashes the reading misses: a name a neighbour's `using namespace` brings
  # in, a namespace of the test fixtures or an alias a neighbour's defines
  # again, helpers after a declaration the reading loses its place in.
  GridCell.cpp
  MomentStudioFooter.cpp
  SmartRenameSheet.cpp
  DocExtractorTest.cpp
  ExtractVerbTest.cpp
  FileMetadataExtractorTest.cpp
  LookAlikeQualityTest.cpp
  AudioWaveformExtractorTest.cpp
  ImageCropSearchSheetTest.cpp
  SearchModelPrivacyTest.cpp
  BuiltinWorkerBackendTest.cpp
  NeuralTextEmbedderTest.cpp
  PictureEmbedderTest.cpp
)

# A precompiled header made for a library (-fPIC) does not fit a program
# (-fPIE), and one made with Qt Widgets' headers needs their include paths:
# so one host per combination, made on first use. Where Qt makes every
# target -fPIC (_tallowmere_pch_host), programs and libraries share one.
set(tallowmere_pch_core_headers
  <algorithm> <array> <atomic> <chrono> <cmath> <cstdint> <cstring> <functional> <map>
  <memory> <mutex> <optional> <set> <string> <string_view> <thread> <unordered_map>
  <utility> <variant> <vector>
  <QByteArray> <QCoreApplication> <QDateTime> <QDir> <QElapsedTimer> <QFile> <QFileInfo>
  <QHash> <QList> <QObject> <QPointer> <QSet> <QString> <QStringList> <QTemporaryDir>
  <QThread> <QThreadPool> <QTimer> <QUrl> <QVariant>
  <nlohmann/json.hpp>)
set(tallowmere_pch_widgets_headers
  <QApplication> <QColor> <QFont> <QFontMetricsF> <QHBoxLayout> <QImage> <QKeyEvent>
  <QLabel> <QLineEdit> <QMenu> <QMouseEvent> <QPainter> <QPushButton> <QScrollArea>
  <QScrollBar> <QVBoxLayout> <QWidget>)
set(tallowmere_pch_gtest_headers <gtest/gtest.h>)

function(tallowmere_target_build_speedups target)
  cmake_parse_arguments(ARG "NO_UNITY" "BATCH" "APART" ${ARGN})
  set_property(GLOBAL APPEND PROPERTY TALLOWMERE_SPEEDUP_TARGETS ${target})
  if(ARG_NO_UNITY)
    set_property(GLOBAL APPEND PROPERTY TALLOWMERE_SPEEDUP_NO_UNITY ${target})
  endif()
  if(ARG_APART)
    set_property(TARGET ${target} PROPERTY TALLOWMERE_UNITY_APART ${ARG_APART})
  endif()
  if(ARG_BATCH)
    set_property(TARGET ${target} PROPERTY TALLOWMERE_UNITY_BATCH ${ARG_BATCH})
  endif()
endfunction()

# True in <out> when <target> links <wanted> itself or through any library it
# links.
function(_tallowmere_links target wanted out)
  set(seen "")
  set(queue ${target})
  set(found FALSE)
  while(queue AND NOT found)
    list(POP_FRONT queue current)
    if(current IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${current})
    if(current STREQUAL wanted)
      set(found TRUE)
      break()
    endif()
    if(NOT TARGET ${current})
      continue()
    endif()
    get_target_property(aliased ${current} ALIASED_TARGET)
    if(aliased)
      list(APPEND queue ${aliased})
      continue()
    endif()
    get_target_property(type ${current} TYPE)
    set(links "")
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(direct ${current} LINK_LIBRARIES)
      if(direct)
        list(APPEND links ${direct})
      endif()
    endif()
    get_target_property(usage ${current} INTERFACE_LINK_LIBRARIES)
    if(usage)
      list(APPEND links ${usage})
    endif()
    foreach(link IN LISTS links)
      if(link MATCHES "^\\$<LINK_ONLY:(.+)>$")
        set(link "${CMAKE_MATCH_1}")
      endif()
      if(NOT link MATCHES "[$<>]")
        list(APPEND queue ${link})
      endif()
    endforeach()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# The host target whose precompiled header <target> reuses, made on first use.
function(_tallowmere_pch_host target out)
  # GCC takes a precompiled header only where it was made with the same
  # position-independence: programs are PIE, shared libraries PIC.
  # Qt asks every target that links it for -fPIC, programs too: there one
  # header fits programs and libraries alike.
  get_target_property(type ${target} TYPE)
  get_target_property(pic ${target} POSITION_INDEPENDENT_CODE)
  set(qt_pic FALSE)
  if(TARGET Qt6::Core)
    get_target_property(qt_options Qt6::Core INTERFACE_COMPILE_OPTIONS)
    if("-fPIC" IN_LIST qt_options)
      _tallowmere_links(${target} Qt6::Core qt_pic)
    endif()
  endif()
  if(qt_pic)
    set(shape pic)
  elseif(type STREQUAL "EXECUTABLE")
    set(shape exe)
  elseif(type MATCHES "^(SHARED|MODULE)_LIBRARY$" OR pic)
    set(shape lib)
  else()
    set(shape lib_nopic)
  endif()
  set(headers ${tallowmere_pch_core_headers})
  set(libs Qt6::Core nlohmann_json::nlohmann_json)
  set(name core)
  _tallowmere_links(${target} Qt6::Widgets widgets)
  if(widgets)
    list(APPEND headers ${tallowmere_pch_widgets_headers})
    list(APPEND libs Qt6::Gui Qt6::Widgets)
    set(name widgets)
  endif()
  _tallowmere_links(${target} GTest::gtest gtest)
  if(gtest)
    list(APPEND headers ${tallowmere_pch_gtest_headers})
    list(APPEND libs GTest::gtest)
    string(APPEND name _gtest)
  endif()
  set(host tallowmere_pch_${shape}_${name})
  if(NOT TARGET ${host})
    set(source ${PROJECT_BINARY_DIR}/pch/${host}.cpp)
    if(shape STREQUAL "exe")
      file(GENERATE OUTPUT ${source} CONTENT "int main() { return 0; }\n")
      add_executable(${host} EXCLUDE_FROM_ALL ${source})
    else()
      file(GENERATE OUTPUT ${source} CONTENT "// Only its precompiled header is used.\n")
      add_library(${host} OBJECT EXCLUDE_FROM_ALL ${source})
      if(shape MATCHES "^(lib|pic)$")
        set_target_properties(${host} PROPERTIES POSITION_INDEPENDENT_CODE ON)
      endif()
    endif()
    set_target_properties(${host} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
    # The same definitions every target has (the core's usage requirements):
    # a header's meaning may depend on them.
    target_compile_definitions(${host} PRIVATE QT_NO_KEYWORDS)
    target_link_libraries(${host} PRIVATE ${libs})
    target_precompile_headers(${host} PRIVATE ${headers})
    # Made only for test code, with its options (_tallowmere_test_code).
    if(gtest)
      target_compile_options(${host} PRIVATE ${TALLOWMERE_TEST_CODE_OPTIONS})
    endif()
  endif()
  set(${out} ${host} PARENT_SCOPE)
endfunction()

# Batches are made of files of one folder, in name order: neighbours share
# most of their headers, and a file moved or added changes only its own
# folder's batches. This lists a target's files for the batches; which file
# goes into which batch is chosen for all targets at once
# (_tallowmere_unity_assign), where one run reads every file's local names.
function(_tallowmere_unity_candidates target)
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  get_target_property(apart ${target} TALLOWMERE_UNITY_APART)
  get_target_property(size ${target} TALLOWMERE_UNITY_BATCH)
  if(NOT size)
    set(size ${TALLOWMERE_UNITY_BATCH})
  endif()
  set(grouped "")
  foreach(source IN LISTS sources)
    if(source MATCHES "^\\$<" OR NOT source MATCHES "\\.(cpp|cc|cxx)$")
      continue()
    endif()
    get_filename_component(file_name "${source}" NAME)
    if(file_name IN_LIST tallowmere_unity_solo)
      continue()
    endif()
    get_filename_component(path "${source}" ABSOLUTE BASE_DIR "${source_dir}")
    set(kept_apart FALSE)
    foreach(folder IN LISTS apart)
      if(folder AND path MATCHES "^${source_dir}/${folder}/")
        set(kept_apart TRUE)
      endif()
    endforeach()
    if(NOT kept_apart)
      list(APPEND grouped "${path}")
    endif()
  endforeach()
  list(SORT grouped)
  foreach(path IN LISTS grouped)
    get_filename_component(folder "${path}" DIRECTORY)
    file(RELATIVE_PATH folder_key "${PROJECT_SOURCE_DIR}" "${folder}")
    string(MAKE_C_IDENTIFIER "${folder_key}" folder_key)
    set_property(GLOBAL APPEND_STRING PROPERTY TALLOWMERE_UNITY_CANDIDATES
      "${target}\t${folder_key}\t${size}\t${path}\n")
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
endfunction()

# Packs every listed file into its folder's batches (scripts/unity-groups.py:
# no two files of a batch define one file-local name) and marks each file
# with its batch. The names are read when the project is configured: a helper
# added later that a neighbour also defines stops the build (or fails
# build.unity_batches_apart) until the next configure packs the folder again
# (`cmake build/debug`).
function(_tallowmere_unity_assign)
  get_property(candidates GLOBAL PROPERTY TALLOWMERE_UNITY_CANDIDATES)
  set(list_file ${PROJECT_BINARY_DIR}/unity-candidates.txt)
  set(groups_file ${PROJECT_BINARY_DIR}/unity-groups.txt)
  file(WRITE ${list_file} "${candidates}")
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  execute_process(
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/unity-groups.py
      ${list_file} ${groups_file} ${PROJECT_BINARY_DIR}/unity-names-cache.json
    RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "scripts/unity-groups.py could not pack the unity batches")
  endif()
  file(STRINGS ${groups_file} lines)
  set(batches "")
  foreach(line IN LISTS lines)
    string(REPLACE "\t" ";" fields "${line}")
    list(GET fields 0 target)
    list(GET fields 1 path)
    list(GET fields 2 group)
    set_source_files_properties("${path}" TARGET_DIRECTORY ${target}
      PROPERTIES UNITY_GROUP "${group}")
    string(APPEND batches "${target}/${group}\t${path}\n")
  endforeach()
  # Which files share a translation unit, for scripts/unity-clashes.py.
  file(WRITE ${PROJECT_BINARY_DIR}/unity-batches.txt "${batches}")
endfunction()

# Most programs (tests, benchmarks, picture programs) have no class for moc:
# their mocs_compilation.cpp is empty, yet compiled against the precompiled
# header it costs a second or two of loading that header, over a hundred times.
# Such a target's file is compiled without it. The sources are read when the
# project is configured: a class for moc added later to one of them still
# builds (its file is then compiled without the header, only slower) until
# the next configure reads it.
function(_tallowmere_plain_moc_file target)
  get_target_property(automoc ${target} AUTOMOC)
  if(NOT automoc)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  set(candidates "")
  foreach(source IN LISTS sources)
    if(source MATCHES "^\\$<" OR NOT source MATCHES "\\.(cpp|cc|cxx|h|hpp)$")
      continue()
    endif()
    get_filename_component(path "${source}" ABSOLUTE BASE_DIR "${source_dir}")
    list(APPEND candidates "${path}")
    # moc also reads the header of a source's name beside it.
    if(path MATCHES "^(.*)\\.(cpp|cc|cxx)$")
      foreach(header "${CMAKE_MATCH_1}.h" "${CMAKE_MATCH_1}.hpp" "${CMAKE_MATCH_1}_p.h")
        if(EXISTS "${header}")
          list(APPEND candidates "${header}")
        endif()
      endforeach()
    endif()
  endforeach()
  list(REMOVE_DUPLICATES candidates)
  foreach(path IN LISTS candidates)
    if(EXISTS "${path}")
      file(STRINGS "${path}" hit LIMIT_COUNT 1
        REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE|Q_PLUGIN_METADATA|#include[ \t]*[\"<](moc_|[^\">]*\\.moc[\">])")
      if(hit)
        return()
      endif()
    endif()
  endforeach()
  get_target_property(autogen_dir ${target} AUTOGEN_BUILD_DIR)
  if(NOT autogen_dir)
    get_target_property(binary_dir ${target} BINARY_DIR)
    set(autogen_dir "${binary_dir}/${target}_autogen")
  endif()
  set_source_files_properties("${autogen_dir}/mocs_compilation.cpp" TARGET_DIRECTORY ${target}
    PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()

# A target that links GoogleTest is test code: it gets the options the top
# CMakeLists.txt sets for test code (TALLOWMERE_TEST_CODE_OPTIONS), as does
# the precompiled header such targets share, which GCC takes only where it
# was made with the same optimisation level.
function(_tallowmere_test_code target)
  _tallowmere_links(${target} GTest::gtest gtest)
  if(gtest)
    target_compile_options(${target} PRIVATE ${TALLOWMERE_TEST_CODE_OPTIONS})
  endif()
endfunction()

function(_tallowmere_apply_build_speedups)
  get_property(targets GLOBAL PROPERTY TALLOWMERE_SPEEDUP_TARGETS)
  get_property(solo_targets GLOBAL PROPERTY TALLOWMERE_SPEEDUP_NO_UNITY)
  list(REMOVE_DUPLICATES targets)
  set(unused_solo ${tallowmere_unity_solo})
  foreach(target IN LISTS targets)
    _tallowmere_test_code(${target})
    if(TALLOWMERE_PCH)
      _tallowmere_pch_host(${target} host)
      target_precompile_headers(${target} REUSE_FROM ${host})
      _tallowmere_plain_moc_file(${target})
    endif()
    if(TALLOWMERE_UNITY AND NOT target IN_LIST solo_targets)
      _tallowmere_unity_candidates(${target})
      get_target_property(sources ${target} SOURCES)
      foreach(source IN LISTS sources)
        get_filename_component(file_name "${source}" NAME)
        list(REMOVE_ITEM unused_solo "${file_name}")
      endforeach()
    endif()
  endforeach()
  if(TALLOWMERE_UNITY)
    _tallowmere_unity_assign()
  endif()
  if(TALLOWMERE_UNITY AND unused_solo)
    list(JOIN unused_solo " " unused_solo)
    message(WARNING "cmake/BuildSpeedups.cmake: no batched file is named ${unused_solo} any more; "
      "remove the name from tallowmere_unity_solo")
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _tallowmere_apply_build_speedups)
