/*
 * Turns a DrawList into GL calls, with one program that handles both pictures and glyphs. Init
 * builds the program, the vertex layout and empty textures, and must succeed before Draw. Each
 * Draw refreshes the atlas textures if they are out of date, uploads the vertices and indices,
 * then runs the commands in list order, each inside its own scissor box. Commands that hold shapes
 * go to the shape pass, after which Bind restores the state that the remaining commands need.
 */
#include "client/ui/gl/GlUiRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "client/ui/art/ArtSet.h"
#include "client/ui/gl/GlApi.h"
#include "client/ui/text/GlyphAtlas.h"

namespace clientui {

namespace {

// Maps screen space 0..uScreen to clip space -1..1 without flipping y, so y = 0 is the bottom
// edge. On a screen 720 wide, x = 180 becomes 180 / 720 * 2 - 1 = -0.5. Texture coordinates arrive
// in texels; the fragment shader divides them by the texture size, so vertices need no change when
// an atlas grows.
const char* kVertexBody = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aOutline;
layout(location = 4) in vec3 aParams;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec4 vOutline;
out vec3 vParams;
void main() {
    vUv = aUv;
    vColor = aColor;
    vOutline = aOutline;
    vParams = aParams;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Pictures are premultiplied; glyphs are distance fields: fill at the edge value 0.5, the outline
// out to the field value its width in pixels reaches.
const char* kFragmentBody = R"(
uniform sampler2D uArt;
uniform sampler2D uGlyphs;
in vec2 vUv;
in vec4 vColor;
in vec4 vOutline;
in vec3 vParams;
out vec4 fragColor;
void main() {
    if (vParams.x < 0.5) {
        vec4 t = texture(uArt, vUv / vec2(textureSize(uArt, 0)));
        fragColor = t * vec4(vColor.rgb * vColor.a, vColor.a);
    } else {
        float d = texture(uGlyphs, vUv / vec2(textureSize(uGlyphs, 0))).r;
        float unit = max(vParams.y, 1e-4);
        float fill = clamp((d - 0.5) / unit + 0.5, 0.0, 1.0);
        float edge = max(0.5 - vParams.z * unit, 0.02);
        float ring = clamp((d - edge) / unit + 0.5, 0.0, 1.0);
        float fa = fill * vColor.a;
        float oa = ring * vOutline.a * (1.0 - fa);
        fragColor = vec4(vColor.rgb * fa + vOutline.rgb * oa, fa + oa);
    }
}
)";

// Returns 0 on failure, with the shader already deleted and the log in `error`; on success `error`
// is left alone.
unsigned Compile(GLenum type, const std::string& source, std::string& error) {
    GLuint s = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string("UI shader: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Binds the texture to whichever unit is active, so the caller selects the unit first. The storage
// is allocated anew each time, which lets an atlas change size.
void Upload(GLuint tex, GLint internal, GLenum format, int w, int h, const void* data) {
    glBindTexture(GL_TEXTURE_2D, tex);
    // Rows are tightly packed. The default alignment of 4 would misread one-byte glyph rows whose
    // width is not a multiple of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, internal, w, h, 0, format, GL_UNSIGNED_BYTE, data);
    // No mipmaps are supplied, and GL's default minifying filter needs them; without this line the
    // texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

}  // namespace

// The version directive must come before any other GLSL code, so it is prepended to the shared
// body.
std::string GlUiRenderer::VertexSource(bool es) {
    return std::string(es ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n") + kVertexBody;
}

// vParams.x below 0.5 selects a picture, otherwise a glyph. For glyphs, y is the field change per
// pixel and z the outline width in pixels: y = 0.1 and z = 2 put the outline's edge at 0.5 - 0.2 =
// 0.3, and it never drops below 0.02.
std::string GlUiRenderer::FragmentSource(bool es) {
    return std::string(es ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n") + kFragmentBody;
}

// The context that Init used must still be current. An object that never reached Init holds only
// zeros and makes no GL calls.
GlUiRenderer::~GlUiRenderer() {
    if (program_) glDeleteProgram(program_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (artTex_) glDeleteTextures(1, &artTex_);
    if (glyphTex_) glDeleteTextures(1, &glyphTex_);
}

bool GlUiRenderer::Init(std::string& error) {
#if defined(__EMSCRIPTEN__)
    constexpr bool es = true;
#else
    constexpr bool es = false;
#endif
    GLuint vs = Compile(GL_VERTEX_SHADER, VertexSource(es), error);
    if (!vs) return false;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, FragmentSource(es), error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // Attached shaders are only marked for deletion here; GL frees them together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(program_, sizeof log, nullptr, log);
        error = std::string("UI shader link: ") + log;
        return false;
    }
    screenLoc_ = glGetUniformLocation(program_, "uScreen");
    // glUniform1i writes to the program in use, so this comes first. The sampler units stay stored
    // in the program and need setting only once; Draw and Bind must keep art on unit 0 and glyphs
    // on unit 1.
    glUseProgram(program_);
    glUniform1i(glGetUniformLocation(program_, "uArt"), 0);
    glUniform1i(glGetUniformLocation(program_, "uGlyphs"), 1);

    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    // The vertex array records the index buffer binding and, for each attribute, the array buffer
    // bound when its pointer is set. Both buffers are therefore bound before the attributes are
    // described.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    auto attrib = [](GLuint index, GLint count, size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, count, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                              reinterpret_cast<const void*>(offset));
    };
    // Each attribute reads consecutive floats starting at the named member, so reordering
    // UiVertex's fields breaks the layout. The indices match the locations in the vertex shader.
    attrib(0, 2, offsetof(UiVertex, x));
    attrib(1, 2, offsetof(UiVertex, u));
    attrib(2, 4, offsetof(UiVertex, r));
    attrib(3, 4, offsetof(UiVertex, outR));
    attrib(4, 3, offsetof(UiVertex, mode));
    glBindVertexArray(0);
    glGenTextures(1, &artTex_);
    glGenTextures(1, &glyphTex_);
    error.clear();
    return true;
}

void GlUiRenderer::Draw(const DrawList& list, const ArtSet& art, const GlyphAtlas& glyphs, platform::Vec2 screen,
                        const Viewport& vp) {
    drawCalls_ = 0;
    // The count is already reset, so a skipped frame reports zero calls. The screen size must be
    // positive because it is divided by below.
    if (!program_ || list.commands().empty() || screen.x <= 0 || screen.y <= 0) return;
    glActiveTexture(GL_TEXTURE0);
    // The art is sent again when its pixel buffer's address or its height differs from the last
    // upload.
    if (artUploaded_ != art.pixels().data() || artHeight_ != art.height()) {
        Upload(artTex_, GL_RGBA8, GL_RGBA, art.width(), art.height(), art.pixels().data());
        artUploaded_ = art.pixels().data();
        artHeight_ = art.height();
    }
    glBindTexture(GL_TEXTURE_2D, artTex_);
    glActiveTexture(GL_TEXTURE1);
    if (glyphVersion_ != glyphs.version() || glyphHeight_ != glyphs.height()) {
        Upload(glyphTex_, GL_R8, GL_RED, glyphs.width(), glyphs.height(), glyphs.pixels().data());
        glyphVersion_ = glyphs.version();
        glyphHeight_ = glyphs.height();
    }
    glBindTexture(GL_TEXTURE_2D, glyphTex_);

    // Binds the vertex array and vertex buffer that the uploads below write to.
    Bind(screen, vp);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices().size() * sizeof(UiVertex)),
                 list.vertices().data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.indices().size() * sizeof(uint32_t)),
                 list.indices().data(), GL_STREAM_DRAW);
    // Framebuffer pixels per screen unit: a 1080-pixel viewport over a 720-unit screen gives 1.5.
    const float kx = static_cast<float>(vp.width) / screen.x, ky = static_cast<float>(vp.height) / screen.y;
    for (const DrawCmd& cmd : list.commands()) {
        if (cmd.indexCount == 0 && (cmd.shapeCount == 0 || !shapePass_)) continue;
        // Rounds outwards so that partly covered pixels are kept: at 1.5, a clip from 11 to 21
        // becomes 16.5 to 31.5, so pixels 16 to 32. Scissor boxes count from the bottom left, as
        // the vertex shader does, so y needs no flip.
        int x0 = vp.x + static_cast<int>(std::floor(cmd.clip.min.x * kx));
        int y0 = vp.y + static_cast<int>(std::floor(cmd.clip.min.y * ky));
        int x1 = vp.x + static_cast<int>(std::ceil(cmd.clip.max().x * kx));
        int y1 = vp.y + static_cast<int>(std::ceil(cmd.clip.max().y * ky));
        if (x1 <= x0 || y1 <= y0) continue;
        glScissor(x0, y0, x1 - x0, y1 - y0);
        // A command with shapes draws only those; its indices, if it has any, are not drawn.
        if (cmd.shapeCount > 0) {
            shapePass_(list.shapes().data() + cmd.firstShape, cmd.shapeCount, screen);
            // The shape pass may leave its own program, buffers and depth state behind, so
            // everything is set again.
            Bind(screen, vp);
            ++drawCalls_;
            continue;
        }
        // With an index buffer bound, the pointer argument is a byte offset: first index 6 means
        // byte 24.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<size_t>(cmd.firstIndex) * sizeof(uint32_t)));
        ++drawCalls_;
    }
    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
}

void GlUiRenderer::Bind(platform::Vec2 screen, const Viewport& vp) {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, artTex_);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, glyphTex_);
    glViewport(vp.x, vp.y, vp.width, vp.height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // Nothing here writes depth while the test is off, but glClear obeys this mask, so a later
    // depth clear still works.
    glDepthMask(GL_TRUE);
    glEnable(GL_BLEND);
    // The shader's colours are already multiplied by alpha, so the source factor is one; using
    // source alpha would darken soft edges twice.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_SCISSOR_TEST);
    glUseProgram(program_);
    glUniform2f(screenLoc_, screen.x, screen.y);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
}

}  // namespace clientui
