// Files that also ship inside the executable, as resources of type "FSHADER": the
// shader sources. Looked up by the relative name the code reads them under.
#pragma once

// The FSHADER resource id embedding `name` ("shaders\\bloom.fs"), or 0 if none does.
int embedded_file_id(const char* name);
