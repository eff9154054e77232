# Benchmarks of the report engine.
