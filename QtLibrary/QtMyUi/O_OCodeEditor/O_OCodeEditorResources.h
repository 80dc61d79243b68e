#pragma once

// Registers the code editor's resource bundle (the style schemes and the
// language files). The library is static, so nothing registers it unless a
// caller does; calling it more than once is harmless.
void initCodeEditorResources();
