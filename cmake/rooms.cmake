# The rooms of src/ and the rooms each may include, every room below its own
# in the list: dependencies point one way, from ui down to scaling. A room
# always includes its own headers, and every room may include
# platform_handles.h, the core's one view of the platform's handles. sim/,
# the simulated module, sees only the device library's declaration and the
# input ranges whose codes it takes.
set(OSVARO_ROOMS
  "scaling:"
  "lanes:"
  "zoom: scaling"
  "device: scaling"
  "columns: lanes"
  "traces: scaling columns lanes"
  "measure: scaling columns lanes"
  "trigger: scaling lanes"
  "spectrum: scaling"
  "acquisition: scaling lanes device columns traces measure trigger"
  "cursors: scaling zoom measure acquisition"
  "readout: scaling zoom traces measure trigger spectrum acquisition cursors"
  "plot: scaling zoom lanes device traces measure trigger spectrum acquisition cursors readout"
  "res:"
  "ui: scaling zoom lanes device columns traces measure trigger spectrum acquisition cursors readout plot res"
  "sim: device scaling")
