# Tests of report printing: catalogue, dispatch, variables, user templates and
# SQL reports on a real database copy, with the runs recorded; the windows offscreen.
add_executable(test_tisk reports/test_tisk.cpp reports/test_tisk_uzivatelske.cpp reports/test_tisk_main.cpp)
target_link_libraries(test_tisk PRIVATE korbato_testlib korbato_tisk)
target_compile_definitions(test_tisk PRIVATE KORBATO_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/fixtures")
gtest_discover_tests(test_tisk DISCOVERY_MODE PRE_TEST PROPERTIES TIMEOUT 300 ENVIRONMENT QT_QPA_PLATFORM=offscreen)

korbato_ui_test(test_tisk_okna reports/ui/test_tisk_okna.cpp)
target_link_libraries(test_tisk_okna PRIVATE Qt6::Test)
target_include_directories(test_tisk_okna PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/reports)
target_compile_definitions(test_tisk_okna PRIVATE KORBATO_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/fixtures")

# The visual template designer driven with the mouse and keys; every shipped
# template opened and saved in it.
korbato_ui_test(test_navrhar reports/ui/test_navrhar.cpp)
target_link_libraries(test_navrhar PRIVATE Qt6::Test)
target_compile_definitions(test_navrhar PRIVATE KORBATO_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/fixtures"
                           KORBATO_REPORTS="${CMAKE_SOURCE_DIR}/Reports")
