# Report engine (template model, data, layout, painting, barcodes) and its
# windows (preview, printing, template editor). Filled in with the engine.
