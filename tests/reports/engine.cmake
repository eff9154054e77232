# Tests of the report engine: expressions and formats, templates, layout,
# barcodes, a master-detail report over the database; its windows.
add_executable(test_engine
  reports/test_engine_main.cpp
  reports/test_engine_vyrazy.cpp
  reports/test_engine_sablona.cpp
  reports/test_engine_rozvrzeni.cpp
  reports/test_engine_kody.cpp
  reports/test_engine_db.cpp
  reports/test_engine_nahled.cpp
)
target_link_libraries(test_engine PRIVATE korbato_testlib korbato_sestavy)
target_compile_definitions(test_engine PRIVATE KORBATO_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/fixtures")
gtest_discover_tests(test_engine DISCOVERY_MODE PRE_TEST
                     PROPERTIES TIMEOUT 300 ENVIRONMENT QT_QPA_PLATFORM=offscreen)

korbato_ui_test(test_nahled
  reports/ui/test_nahled.cpp
)
target_compile_definitions(test_nahled PRIVATE KORBATO_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/fixtures")
