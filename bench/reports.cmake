# Benchmarks of the report engine.

# 10,000 simple labels and 10,000 wine labels (the shipped template) to PDF
# against glabels-3-batch (run bench_stitky.sh).
add_executable(bench_stitky bench_stitky.cpp)
target_link_libraries(bench_stitky PRIVATE korbato_sestavy)
target_compile_definitions(bench_stitky PRIVATE KORBATO_REPORTS="${CMAKE_SOURCE_DIR}/Reports")

# The visual template designer over 500 objects: its repaint after a move and
# its opening to the first paint, against the engine's paint and its load,
# layout and paint of the same page.
add_executable(bench_navrhar bench_navrhar.cpp)
target_link_libraries(bench_navrhar PRIVATE korbato_sestavy_ui)
# A 1,000-page overview exported to XLSX, ODS and PDF against libxlsxwriter
# and a bare zip + XML writer writing the same cells, and today's PDF export.
add_executable(bench_export_sestav bench_export_sestav.cpp)
target_link_libraries(bench_export_sestav PRIVATE korbato_sestavy xlsxwriter)
target_include_directories(bench_export_sestav PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
