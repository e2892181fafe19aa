// The OpenGL ES 2 functions that SDL looks up by name, for its renderer and
// its checks of the context, taken from a table of those alone. Emscripten's
// own eglGetProcAddress can answer for every WebGL function, so linking it
// keeps the JavaScript of all of them in the page (about 150 functions) and
// their names in the module. A name outside the table gets no function, as
// a name that WebGL 1 lacks gets none from Emscripten.

#include <GLES2/gl2.h>

#include <cstring>
#include <iterator>

namespace {

using GlFunction = void (*)();

struct NamedFunction {
    const char* name;
    GlFunction function;
};

// Any of the functions, as the one type that SDL casts back.
template <typename Function>
GlFunction Erased(Function function) {
    return reinterpret_cast<GlFunction>(function);
}

#define VANTREEL_GL(name) \
    { #name, Erased(name) }
// SDL's list for its OpenGL ES 2 renderer (src/render/opengles2/SDL_gles2funcs.h);
// glGetString, glGetIntegerv and glGetError also serve SDL's own checks.
const NamedFunction kFunctions[] = {
    VANTREEL_GL(glActiveTexture),
    VANTREEL_GL(glAttachShader),
    VANTREEL_GL(glBindAttribLocation),
    VANTREEL_GL(glBindTexture),
    VANTREEL_GL(glBlendEquationSeparate),
    VANTREEL_GL(glBlendFuncSeparate),
    VANTREEL_GL(glClear),
    VANTREEL_GL(glClearColor),
    VANTREEL_GL(glCompileShader),
    VANTREEL_GL(glCreateProgram),
    VANTREEL_GL(glCreateShader),
    VANTREEL_GL(glDeleteProgram),
    VANTREEL_GL(glDeleteShader),
    VANTREEL_GL(glDeleteTextures),
    VANTREEL_GL(glDisable),
    VANTREEL_GL(glDisableVertexAttribArray),
    VANTREEL_GL(glDrawArrays),
    VANTREEL_GL(glEnable),
    VANTREEL_GL(glEnableVertexAttribArray),
    VANTREEL_GL(glFinish),
    VANTREEL_GL(glGenFramebuffers),
    VANTREEL_GL(glGenTextures),
    VANTREEL_GL(glGetString),
    VANTREEL_GL(glGetError),
    VANTREEL_GL(glGetIntegerv),
    VANTREEL_GL(glGetProgramiv),
    VANTREEL_GL(glGetShaderInfoLog),
    VANTREEL_GL(glGetShaderiv),
    VANTREEL_GL(glGetUniformLocation),
    VANTREEL_GL(glLinkProgram),
    VANTREEL_GL(glPixelStorei),
    VANTREEL_GL(glReadPixels),
    VANTREEL_GL(glScissor),
    VANTREEL_GL(glShaderBinary),
    VANTREEL_GL(glShaderSource),
    VANTREEL_GL(glTexImage2D),
    VANTREEL_GL(glTexParameteri),
    VANTREEL_GL(glTexSubImage2D),
    VANTREEL_GL(glUniform1i),
    VANTREEL_GL(glUniform4f),
    VANTREEL_GL(glUniformMatrix4fv),
    VANTREEL_GL(glUseProgram),
    VANTREEL_GL(glVertexAttribPointer),
    VANTREEL_GL(glViewport),
    VANTREEL_GL(glBindFramebuffer),
    VANTREEL_GL(glFramebufferTexture2D),
    VANTREEL_GL(glCheckFramebufferStatus),
    VANTREEL_GL(glDeleteFramebuffers),
    VANTREEL_GL(glGetAttribLocation),
    VANTREEL_GL(glGetProgramInfoLog),
    VANTREEL_GL(glGenBuffers),
    VANTREEL_GL(glDeleteBuffers),
    VANTREEL_GL(glBindBuffer),
    VANTREEL_GL(glBufferData),
    VANTREEL_GL(glBufferSubData),
};
#undef VANTREEL_GL

}  // namespace

// In place of Emscripten's: the function named `name`, or null.
extern "C" GlFunction eglGetProcAddress(const char* name) {  // NOLINT(readability-identifier-naming)
    for (const NamedFunction& entry : kFunctions) {
        if (std::strcmp(entry.name, name) == 0) {
            return entry.function;
        }
    }
    return nullptr;
}
