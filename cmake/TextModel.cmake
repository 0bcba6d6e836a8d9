# The models of the built-in worker: the files models/hub-models.txt names,
# which scripts/fetch-models.sh puts in the model hub's cache, copied into
# <build>/models/<folder> and installed into
# <prefix>/share/tallowmere/models/<folder>. Each file is copied only when its
# size and SHA-256 are the ones the manifest gives, and a folder is installed
# only when all of its files are. Without them the build still succeeds; the
# worker then says so and runs without that model (texts embedded by feature
# hashing only, pictures without object tags), and the tests that need a
# model are skipped with that reason.
if(DEFINED ENV{HF_HUB_CACHE})
  set(hub_cache_default "$ENV{HF_HUB_CACHE}")
elseif(DEFINED ENV{HF_HOME})
  set(hub_cache_default "$ENV{HF_HOME}/hub")
else()
  set(hub_cache_default "$ENV{HOME}/.cache/huggingface/hub")
endif()
set(TALLOWMERE_HUB_CACHE "${hub_cache_default}" CACHE PATH "The model hub's cache folder (scripts/fetch-models.sh fills it)")

set(TALLOWMERE_MODELS_BUILD_DIR "${CMAKE_BINARY_DIR}/models")
set(model_folders "")
# The same files as a table for the application's own model download
# (index/ModelFiles.cpp includes it): one manifest for the install script,
# the build and the application. The download fetches the sentence encoder
# alone, the manifest's first folder: only its files are in the table.
set(hub_model_table "// Made by cmake/TextModel.cmake from models/hub-models.txt.\n")
file(STRINGS "${CMAKE_SOURCE_DIR}/models/hub-models.txt" manifest_lines REGEX "^[^#]")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/models/hub-models.txt")
foreach(line IN LISTS manifest_lines)
  string(REGEX REPLACE "[ \t]+" ";" fields "${line}")
  list(LENGTH fields count)
  if(NOT count EQUAL 6)
    message(FATAL_ERROR "models/hub-models.txt: a line without six fields: ${line}")
  endif()
  list(GET fields 0 folder)
  list(GET fields 1 repo)
  list(GET fields 2 revision)
  list(GET fields 3 path)
  list(GET fields 4 bytes)
  list(GET fields 5 sha256)
  if(NOT folder IN_LIST model_folders)
    list(APPEND model_folders "${folder}")
    set(missing_${folder} "")
  endif()
  list(GET model_folders 0 text_model_folder)
  if(folder STREQUAL text_model_folder)
    string(APPEND hub_model_table "{\"${folder}\", \"${repo}\", \"${revision}\", \"${path}\", ${bytes}, \"${sha256}\"},\n")
  endif()
  string(REPLACE "/" "--" repo_dir "${repo}")
  set(source "${TALLOWMERE_HUB_CACHE}/models--${repo_dir}/snapshots/${revision}/${path}")
  set(target "${TALLOWMERE_MODELS_BUILD_DIR}/${folder}/${path}")
  set(good OFF)
  if(EXISTS "${source}")
    file(SIZE "${source}" size)
    if(size EQUAL bytes)
      # A copy already checked against this very digest is not hashed again.
      if(EXISTS "${target}.sha256")
        file(READ "${target}.sha256" checked)
      else()
        set(checked "")
      endif()
      if(EXISTS "${target}" AND checked STREQUAL sha256)
        file(SIZE "${target}" target_size)
        if(target_size EQUAL bytes)
          set(good ON)
        endif()
      endif()
      if(NOT good)
        file(SHA256 "${source}" actual)
        if(actual STREQUAL sha256)
          configure_file("${source}" "${target}" COPYONLY)
          file(WRITE "${target}.sha256" "${sha256}")
          set(good ON)
        else()
          message(WARNING "${source} has SHA-256 ${actual}, expected ${sha256}: not used")
        endif()
      endif()
    else()
      message(WARNING "${source} has ${size} bytes, expected ${bytes}: not used")
    endif()
  endif()
  if(NOT good)
    list(APPEND missing_${folder} "${repo} ${path}")
  endif()
endforeach()

set(TALLOWMERE_GENERATED_DIR "${CMAKE_BINARY_DIR}/generated")
file(WRITE "${TALLOWMERE_GENERATED_DIR}/HubModelFiles.inc.new" "${hub_model_table}")
configure_file("${TALLOWMERE_GENERATED_DIR}/HubModelFiles.inc.new" "${TALLOWMERE_GENERATED_DIR}/HubModelFiles.inc" COPYONLY)

foreach(folder IN LISTS model_folders)
  if(missing_${folder} STREQUAL "")
    install(DIRECTORY "${TALLOWMERE_MODELS_BUILD_DIR}/${folder}" DESTINATION share/tallowmere/models
            PATTERN "*.sha256" EXCLUDE)
  else()
    message(WARNING "The files of ${folder} are missing or not genuine (${missing_${folder}}): "
                    "run scripts/fetch-models.sh. The worker runs without that model.")
  endif()
endforeach()
