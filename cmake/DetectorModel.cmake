# The object detector of the built-in worker (centernet.json and centernet.bin,
# a TensorFlow.js graph of 80 everyday object classes) is not shipped: no
# package source the build uses serves it. A folder holding those files can be
# named with TALLOWMERE_DETECTOR_MODEL_DIR; they are then copied into
# <build>/models/centernet and installed into <prefix>/share/tallowmere/models.
# Without them the worker gives pictures person tags only and says so, and the
# tests that need the detector are skipped with that reason.
set(TALLOWMERE_DETECTOR_MODEL_DIR "" CACHE PATH "A folder with centernet.json, centernet.bin and LICENSE (optional)")

set(detector_model_dir "${TALLOWMERE_MODELS_BUILD_DIR}/centernet")
set(TALLOWMERE_DETECTOR_MODEL_FOUND OFF)
if(TALLOWMERE_DETECTOR_MODEL_DIR AND EXISTS "${TALLOWMERE_DETECTOR_MODEL_DIR}/centernet.json")
  set(TALLOWMERE_DETECTOR_MODEL_FOUND ON)
  foreach(file centernet.json centernet.bin LICENSE)
    configure_file("${TALLOWMERE_DETECTOR_MODEL_DIR}/${file}" "${detector_model_dir}/${file}" COPYONLY)
  endforeach()
  install(DIRECTORY "${detector_model_dir}" DESTINATION share/tallowmere/models)
else()
  message(STATUS "No object detector (TALLOWMERE_DETECTOR_MODEL_DIR): pictures get person tags only.")
endif()
