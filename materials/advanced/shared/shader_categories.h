// The class categories the advanced material's shader lists are made of: its base shaders and its
// highlight shaders, wherever a module defines them.
#pragma once

inline constexpr const char* kBaseShaderCategory = "OstrelBaseShader";
inline constexpr const char* kHighlightShaderCategory = "OstrelHighlightShader";
