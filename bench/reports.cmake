# Benchmarks of the report engine.

# 10,000 simple labels and 10,000 wine labels (the shipped template) to PDF
# against glabels-3-batch (run bench_stitky.sh).
add_executable(bench_stitky bench_stitky.cpp)
target_link_libraries(bench_stitky PRIVATE korbato_sestavy)
target_compile_definitions(bench_stitky PRIVATE KORBATO_REPORTS="${CMAKE_SOURCE_DIR}/Reports")
