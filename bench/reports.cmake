# Benchmarks of the report engine.

# 10,000 labels to PDF against glabels-3-batch (run bench_stitky.sh).
add_executable(bench_stitky bench_stitky.cpp)
target_link_libraries(bench_stitky PRIVATE korbato_sestavy)
