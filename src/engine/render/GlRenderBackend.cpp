/*
 * Draws a prepared RenderFrame with OpenGL and owns the GL objects this takes: three programs,
 * mesh and instance buffers, and textures. Create compiles and allocates everything up front or
 * gives null. Draw then clears, uploads new meshes and the frame's instances, and draws opaque
 * batches, sky, transparent batches and UI in that order. GL state is global, so each pass sets
 * the depth, cull and blend state it needs. The calls, the destructor included, need the GL
 * context current.
 */
#include "engine/render/GlRenderBackend.h"

// Must stand before the include: the header declares the GL functions themselves only when this is
// defined, and otherwise just their pointer types.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/MeshCache.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/UiDrawList.h"

namespace Engine {

namespace {

// Bodies are written to compile as GLSL 3.30 core and GLSL ES 3.00 alike.
const char* SCENE_VERTEX = R"(
precision highp float;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColor;
uniform mat4 uView;
uniform mat4 uProjection;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uFog; // start, end, on (0 or 1)
// Lit and fogged per vertex: the software rasteriser pays per pixel, and the
// faceted meshes carry one normal per face, so they shade the same.
out vec3 vLit;
out float vFog;
flat out float vAlpha;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    // Inverse-transpose of a rotation-and-scale matrix without inverting it.
    vec3 scale2 = vec3(dot(aModel0.xyz, aModel0.xyz), dot(aModel1.xyz, aModel1.xyz), dot(aModel2.xyz, aModel2.xyz));
    vec3 normal = normalize(mat3(model) * (aNormal / max(scale2, vec3(1e-8))));
    float diffuse = max(dot(normal, uLightDirection), 0.0);
    vLit = aColor.rgb * (uAmbient + uLightColor * diffuse);
    vec4 eye = uView * (model * vec4(aPosition, 1.0));
    vFog = uFog.z * clamp((length(eye.xyz) - uFog.x) / max(uFog.y - uFog.x, 0.0001), 0.0, 1.0);
    vAlpha = aColor.a;
    gl_Position = uProjection * eye;
}
)";

// A fog amount of 0 shows the lit colour and 1 the fog colour alone. Alpha passes through
// unfogged, so a distant transparent object stays as transparent as it was.
const char* SCENE_FRAGMENT = R"(
precision mediump float;
in vec3 vLit;
in float vFog;
flat in float vAlpha;
uniform vec3 uFogColor;
layout(location = 0) out vec4 oColor;
void main() {
    oColor = vec4(mix(vLit, uFogColor, vFog), vAlpha);
}
)";

// A full-frame quad from gl_VertexID (no buffers); each corner carries its view ray.
const char* SKY_VERTEX = R"(
precision highp float;
uniform vec3 uRays[4]; // bottom-left, bottom-right, top-left, top-right
out vec3 vRay;
void main() {
    vec2 corner = vec2(float(gl_VertexID % 2), float(gl_VertexID / 2));
    vRay = uRays[gl_VertexID];
    // On the far plane, so drawn after the opaque scene it only fills what nothing covers.
    gl_Position = vec4(corner * 2.0 - 1.0, 1.0, 1.0);
}
)";

// Blends from the horizon colour to the zenith colour by the angle of the view ray. Halfway up to
// uHeight t is 0.5 and eases to 1 - 0.5 * 0.5 = 0.75, so three quarters zenith. Rays below the
// horizon clamp to 0 and show the plain horizon colour.
const char* SKY_FRAGMENT = R"(
precision mediump float;
in vec3 vRay;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform float uHeight; // radians
layout(location = 0) out vec4 oColor;
void main() {
    float elevation = asin(clamp(normalize(vRay).y, -1.0, 1.0));
    float t = clamp(elevation / uHeight, 0.0, 1.0);
    // Eased so the pale band hugs the horizon and the blue deepens quickly above it.
    t = 1.0 - (1.0 - t) * (1.0 - t);
    oColor = vec4(mix(uHorizon, uZenith, t), 1.0);
}
)";

// Corners arrive in frame units with the origin at the top left; uProjection turns them into clip
// space.
const char* UI_VERTEX = R"(
precision highp float;
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

// The texel is multiplied by the vertex colour, so a white texture gives the plain colour and a
// coloured one is tinted.
const char* UI_FRAGMENT = R"(
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
layout(location = 0) out vec4 oColor;
void main() {
    oColor = texture(uTexture, vUv) * vColor;
}
)";

// The attribute pointers set in Init and the vertices written in DrawUi both follow this layout;
// change the three together.
constexpr int UI_FLOATS_PER_VERTEX = 8; // x, y, u, v, r, g, b, a
constexpr int UI_VERTICES_PER_QUAD = 6;

// Gives the shader, or 0 with the reason in error. The version line is passed as a separate first
// string because GLSL wants #version ahead of the other code, and one body serves both dialects.
GLuint CompileShader(GLenum kind, const char* versionLine, const char* body, std::string& error) {
    GLuint shader = glCreateShader(kind);
    const char* sources[2] = {versionLine, body};
    glShaderSource(shader, 2, sources, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = std::string("shader does not compile: ") + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Compiles both stages and links them, giving 0 and the reason in error on failure. Whatever was
// made before the failing step is deleted on the way out, so the caller has nothing to clean up.
GLuint LinkProgram(const char* versionLine, const char* vertex, const char* fragment, std::string& error) {
    GLuint vs = CompileShader(GL_VERTEX_SHADER, versionLine, vertex, error);
    if (!vs) return 0;
    GLuint fs = CompileShader(GL_FRAGMENT_SHADER, versionLine, fragment, error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // The shaders are still attached, so GL only marks them and frees them together with the
    // program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        error = std::string("shaders do not link: ") + log;
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// With a buffer bound, GL reads the pointer argument as a byte offset into it; this makes the
// cast.
const void* Offset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

} // namespace

// When Init fails halfway, the backend is destroyed on return and Release frees what had been
// made, so Init can simply stop at the first error.
std::unique_ptr<GlRenderBackend> GlRenderBackend::Create() {
    std::unique_ptr<GlRenderBackend> backend(new GlRenderBackend());
    std::string error;
    if (!backend->Init(error)) {
        Log::Error("Renderer: cannot use OpenGL: " + error);
        return nullptr;
    }
    return backend;
}

GlRenderBackend::~GlRenderBackend() { Release(); }

// Order matters in here: the programs come before their uniform locations, and the instance buffer
// must exist before UploadMeshes records it in a mesh's vertex array.
bool GlRenderBackend::Init(std::string& error) {
    const GLubyte* version = glGetString(GL_VERSION);
    if (!version) {
        error = "no current context";
        return false;
    }
    mVersion = reinterpret_cast<const char*>(version);
    // rfind from position 0 matches only at the start, so this is a prefix test: "OpenGL ES 3.2"
    // picks the ES line, while a desktop string such as "4.6.0" picks the core one.
    const char* versionLine =
        mVersion.rfind("OpenGL ES", 0) == 0 ? "#version 300 es\n" : "#version 330 core\n";
    mSceneProgram = LinkProgram(versionLine, SCENE_VERTEX, SCENE_FRAGMENT, error);
    if (!mSceneProgram) return false;
    mUiProgram = LinkProgram(versionLine, UI_VERTEX, UI_FRAGMENT, error);
    if (!mUiProgram) return false;
    mSkyProgram = LinkProgram(versionLine, SKY_VERTEX, SKY_FRAGMENT, error);
    if (!mSkyProgram) return false;
    mSkyRaysLocation = glGetUniformLocation(mSkyProgram, "uRays");
    mSkyZenithLocation = glGetUniformLocation(mSkyProgram, "uZenith");
    mSkyHorizonLocation = glGetUniformLocation(mSkyProgram, "uHorizon");
    mSkyHeightLocation = glGetUniformLocation(mSkyProgram, "uHeight");
    glGenVertexArrays(1, &mSkyVertexArray); // core profile draws need one bound, even empty

    mViewLocation = glGetUniformLocation(mSceneProgram, "uView");
    mProjectionLocation = glGetUniformLocation(mSceneProgram, "uProjection");
    mLightDirectionLocation = glGetUniformLocation(mSceneProgram, "uLightDirection");
    mLightColorLocation = glGetUniformLocation(mSceneProgram, "uLightColor");
    mAmbientLocation = glGetUniformLocation(mSceneProgram, "uAmbient");
    mFogColorLocation = glGetUniformLocation(mSceneProgram, "uFogColor");
    mFogLocation = glGetUniformLocation(mSceneProgram, "uFog");
    mUiProjectionLocation = glGetUniformLocation(mUiProgram, "uProjection");
    mUiTextureLocation = glGetUniformLocation(mUiProgram, "uTexture");

    glGenBuffers(1, &mInstanceBuffer);

    glGenVertexArrays(1, &mUiVertexArray);
    glGenBuffers(1, &mUiBuffer);
    // The vertex array records the three pointers along with the buffer bound when each is set, so
    // DrawUi only has to bind the array again. The offsets are 0, 2 and 4 floats: position,
    // texture coordinates, colour.
    glBindVertexArray(mUiVertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, mUiBuffer);
    const GLsizei uiStride = UI_FLOATS_PER_VERTEX * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, uiStride, Offset(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, uiStride, Offset(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, uiStride, Offset(4 * sizeof(float)));
    glBindVertexArray(0);
    // Room for 512 quads, 24576 floats; more than that only costs a reallocation.
    mUiVertices.reserve(512 * UI_VERTICES_PER_QUAD * UI_FLOATS_PER_VERTEX);

    // One white texel lets untextured quads go through the same UI shader as textured ones.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &mWhiteTexture);
    glBindTexture(GL_TEXTURE_2D, mWhiteTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    // GL keeps an error flag until it is read, so one check here covers the calls above.
    if (GLenum glError = glGetError(); glError != GL_NO_ERROR) {
        error = "GL error " + std::to_string(glError) + " while setting up";
        return false;
    }
    return true;
}

// Frees the GL objects and zeroes the names, so a second call finds nothing left to delete. It
// copes with a half-finished Init, where some names are still 0.
void GlRenderBackend::Release() {
    for (GlMesh& mesh : mMeshes) {
        glDeleteVertexArrays(1, &mesh.vertexArray);
        glDeleteBuffers(1, &mesh.vertexBuffer);
        glDeleteBuffers(1, &mesh.indexBuffer);
    }
    mMeshes.clear();
    for (auto& [id, texture] : mTextures) glDeleteTextures(1, &texture.name);
    mTextures.clear();
    if (mWhiteTexture) glDeleteTextures(1, &mWhiteTexture);
    if (mInstanceBuffer) glDeleteBuffers(1, &mInstanceBuffer);
    if (mUiBuffer) glDeleteBuffers(1, &mUiBuffer);
    if (mUiVertexArray) glDeleteVertexArrays(1, &mUiVertexArray);
    if (mSceneProgram) glDeleteProgram(mSceneProgram);
    if (mUiProgram) glDeleteProgram(mUiProgram);
    if (mSkyProgram) glDeleteProgram(mSkyProgram);
    if (mSkyVertexArray) glDeleteVertexArrays(1, &mSkyVertexArray);
    mWhiteTexture = mInstanceBuffer = mUiBuffer = mUiVertexArray = mSceneProgram = mUiProgram = 0;
    mSkyProgram = mSkyVertexArray = 0;
}

// Brings mMeshes level with the cache, so that a batch's mesh number indexes both. A changed
// serial means the numbers no longer match what was uploaded, so everything is dropped and sent
// again. Otherwise only the tail is added: with 3 uploaded and 5 in the cache, meshes 3 and 4 are
// sent.
void GlRenderBackend::UploadMeshes(const MeshCache& meshes) {
    if (mMeshSerial != meshes.Serial()) {
        for (GlMesh& mesh : mMeshes) {
            glDeleteVertexArrays(1, &mesh.vertexArray);
            glDeleteBuffers(1, &mesh.vertexBuffer);
            glDeleteBuffers(1, &mesh.indexBuffer);
        }
        mMeshes.clear();
        mMeshSerial = meshes.Serial();
    }
    const GLsizei instanceStride = sizeof(InstanceData);
    while (static_cast<int>(mMeshes.size()) < meshes.Count()) {
        const MeshData& data = meshes.Mesh(static_cast<int>(mMeshes.size()));
        GlMesh mesh;
        glGenVertexArrays(1, &mesh.vertexArray);
        glGenBuffers(1, &mesh.vertexBuffer);
        glGenBuffers(1, &mesh.indexBuffer);
        glBindVertexArray(mesh.vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), Offset(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), Offset(offsetof(MeshVertex, normal)));
        // The index buffer binding belongs to the bound vertex array, so this has to happen
        // between binding and unbinding it. The array buffer binding does not; each attribute
        // pointer captures it instead.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        // Per-instance model matrix columns (2..5) and colour (6); pointed at each batch's range when drawn.
        glBindBuffer(GL_ARRAY_BUFFER, mInstanceBuffer);
        // A matrix attribute takes one location per column. Location 2 starts at byte 0, 3 at 16
        // and 6, the colour, at 64, so InstanceData must begin with the four columns and then the
        // colour, as tightly packed floats.
        for (GLuint location = 2; location <= 6; ++location) {
            glEnableVertexAttribArray(location);
            glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, instanceStride, Offset((location - 2) * 16));
            // Advances once per instance instead of once per vertex, so the whole mesh sees one
            // matrix and colour.
            glVertexAttribDivisor(location, 1);
        }
        glBindVertexArray(0);
        mesh.indexCount = static_cast<int>(data.indices.size());
        mMeshes.push_back(mesh);
    }
}

// Draws one whole frame into the default framebuffer. Batches must come sorted with the opaque
// ones first, opaqueBatchCount marking the split. A frame without meshes or batches still gets its
// clear, sky and UI.
void GlRenderBackend::Draw(const RenderFrame& frame) {
    mDrawCalls = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, frame.width, frame.height);
    // glClear obeys the scissor rectangle and the write masks, so these are reset first; a
    // leftover setting would leave part of the last frame standing.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(frame.clearColor.r, frame.clearColor.g, frame.clearColor.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    bool bScene = frame.meshes && !frame.batches.empty();
    // Clamped into the batch list: -1 becomes 0, and 12 with 8 batches becomes 8, so both ranges
    // below stay inside it.
    std::size_t opaque = std::min(static_cast<std::size_t>(std::max(frame.opaqueBatchCount, 0)), frame.batches.size());
    if (bScene) {
        UploadScene(frame);
        DrawBatches(frame, 0, opaque, false);
    }
    // The sky goes after the opaque objects so its pixels are shaded only where it shows,
    // and before the transparent ones, which blend over it.
    if (frame.bSky) DrawSky(frame, bScene);
    // Transparent batches are drawn in the order given; nothing here sorts them by depth.
    if (bScene && opaque < frame.batches.size()) DrawBatches(frame, opaque, frame.batches.size(), true);
    if (frame.ui && !frame.ui->quads.empty()) DrawUi(frame);
}

// Fills the background from the four corner rays, which the rasteriser interpolates across the
// quad. The fragment shader normalises them, so their lengths at the corners need not be 1, but
// their order must match SKY_VERTEX.
void GlRenderBackend::DrawSky(const RenderFrame& frame, bool bBehindScene) {
    // Packed without gaps as glUniform3fv expects: ray 2, the top-left one, lands in floats 6 to
    // 8.
    float rays[12];
    for (int i = 0; i < 4; ++i) {
        rays[i * 3] = frame.skyRays[i].x;
        rays[i * 3 + 1] = frame.skyRays[i].y;
        rays[i * 3 + 2] = frame.skyRays[i].z;
    }
    glUseProgram(mSkyProgram);
    glUniform3fv(mSkyRaysLocation, 4, rays);
    glUniform3f(mSkyZenithLocation, frame.skyZenith.r, frame.skyZenith.g, frame.skyZenith.b);
    glUniform3f(mSkyHorizonLocation, frame.skyHorizon.r, frame.skyHorizon.g, frame.skyHorizon.b);
    glUniform1f(mSkyHeightLocation, frame.skyHeight);
    if (bBehindScene) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL); // the cleared depth is the far plane the sky sits on
    } else {
        // No opaque object was drawn that could cover the sky, so the quad fills the frame
        // untested.
        glDisable(GL_DEPTH_TEST);
    }
    // The sky must not touch the depth buffer. The mask is put back on before returning.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glBindVertexArray(mSkyVertexArray);
    // Vertex ids 0 to 3 give the corners (0,0), (1,0), (0,1) and (1,1), which as a strip make two
    // triangles covering the frame.
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    ++mDrawCalls;
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
}

// Prepares what both DrawBatches passes share: meshes, instance data and scene uniforms. Must run
// before them, and frame.meshes must not be null, which Draw has checked.
void GlRenderBackend::UploadScene(const RenderFrame& frame) {
    UploadMeshes(*frame.meshes);

    std::size_t bytes = frame.instances.size() * sizeof(InstanceData);
    glBindBuffer(GL_ARRAY_BUFFER, mInstanceBuffer);
    // Grows with half as much again to spare: a need of 8000 bytes reserves 12000, and later
    // frames up to that size keep the same capacity. It does not shrink when frames get smaller.
    if (bytes > mInstanceCapacity) mInstanceCapacity = bytes + bytes / 2;
    // A fresh store each frame (orphaning) keeps the driver from waiting on last frame's draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mInstanceCapacity), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), frame.instances.data());

    glUseProgram(mSceneProgram);
    // Passed untransposed, so the sixteen floats must be in column order.
    glUniformMatrix4fv(mViewLocation, 1, GL_FALSE, frame.view.m);
    glUniformMatrix4fv(mProjectionLocation, 1, GL_FALSE, frame.projection.m);
    glUniform3f(mLightDirectionLocation, frame.lightDirection.x, frame.lightDirection.y, frame.lightDirection.z);
    glUniform3f(mLightColorLocation, frame.lightColor.r, frame.lightColor.g, frame.lightColor.b);
    glUniform3f(mAmbientLocation, frame.ambientColor.r, frame.ambientColor.g, frame.ambientColor.b);
    glUniform3f(mFogColorLocation, frame.fogColor.r, frame.fogColor.g, frame.fogColor.b);
    // The third value switches fog in the shader by multiplying its amount. With start 20 and end
    // 120, a vertex 70 metres from the eye gets 50 / 100 = 0.5 when fog is on and 0 when it is
    // off.
    glUniform3f(mFogLocation, frame.fogStart, frame.fogEnd, frame.bFog ? 1.0f : 0.0f);
}

// Draws the batches from first up to but not including end, one instanced call each. UploadScene
// must have filled the instance buffer for this frame, since firstInstance counts into it.
void GlRenderBackend::DrawBatches(const RenderFrame& frame, std::size_t first, std::size_t end, bool bTransparent) {
    glUseProgram(mSceneProgram);
    glBindBuffer(GL_ARRAY_BUFFER, mInstanceBuffer); // the batches' attribute pointers read from it
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Meshes wind counter-clockwise about their outward normals; the view's z flip
    // (the game's z points forward) mirrors that to clockwise on screen.
    glFrontFace(GL_CW);
    if (bTransparent) {
        glEnable(GL_BLEND);
        // Alpha has its own factors so an opaque target stays opaque: 0.5 drawn over 1 gives 0.5 +
        // 1 * 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Transparent surfaces are still tested against the opaque depth but leave none of their
        // own, so one does not hide another drawn after it.
        glDepthMask(GL_FALSE);
    } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }

    const GLsizei stride = sizeof(InstanceData);
    for (std::size_t i = first; i < end; ++i) {
        const DrawBatch& batch = frame.batches[i];
        // A batch naming a mesh that was not uploaded is skipped and not counted as a draw call.
        if (batch.mesh < 0 || batch.mesh >= static_cast<int>(mMeshes.size())) continue;
        const GlMesh& mesh = mMeshes[static_cast<std::size_t>(batch.mesh)];
        glBindVertexArray(mesh.vertexArray);
        // Core 3.30 and ES 3.00 have no base-instance draw, so the per-instance pointers are moved
        // to the batch's first entry instead. With an 80-byte InstanceData and firstInstance 10
        // the base is 800, and location 3 reads from 816.
        std::size_t base = static_cast<std::size_t>(batch.firstInstance) * sizeof(InstanceData);
        for (GLuint location = 2; location <= 6; ++location)
            glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, stride, Offset(base + (location - 2) * 16));
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, batch.instanceCount);
        ++mDrawCalls;
    }
    glBindVertexArray(0);
    // Undoes what the transparent pass changed, so depth writes are on and blending is off for
    // what follows.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Turns the quads into one vertex buffer and draws it in list order with no depth test, so later
// quads cover earlier ones. Must come last in the frame to lie on top of the scene.
void GlRenderBackend::DrawUi(const RenderFrame& frame) {
    const UiDrawList& ui = *frame.ui;
    mUiVertices.clear();
    for (const UiQuad& q : ui.quads) {
        float x0 = q.rect.x, y0 = q.rect.y, x1 = q.rect.x + q.rect.w, y1 = q.rect.y + q.rect.h;
        // Two triangles sharing the corner pair (x0, y0) and (x1, y1). Those corners are repeated,
        // as there is no index buffer.
        const float corners[UI_VERTICES_PER_QUAD][4] = {{x0, y0, q.u0, q.v0}, {x1, y0, q.u1, q.v0},
                                                       {x1, y1, q.u1, q.v1}, {x0, y0, q.u0, q.v0},
                                                       {x1, y1, q.u1, q.v1}, {x0, y1, q.u0, q.v1}};
        for (const auto& c : corners) {
            const float vertex[UI_FLOATS_PER_VERTEX] = {c[0], c[1], c[2], c[3], q.color.r, q.color.g, q.color.b, q.color.a};
            mUiVertices.insert(mUiVertices.end(), vertex, vertex + UI_FLOATS_PER_VERTEX);
        }
    }
    std::size_t bytes = mUiVertices.size() * sizeof(float);
    glBindVertexArray(mUiVertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, mUiBuffer);
    // Same growth rule as the instance buffer, followed by a fresh store for this frame.
    if (bytes > mUiCapacity) mUiCapacity = bytes + bytes / 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mUiCapacity), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), mUiVertices.data());

    glUseProgram(mUiProgram);
    // Made from the frame size, so quad rectangles are in the same units as frame.width and
    // frame.height.
    Mat4 projection = Mat4::Orthographic(static_cast<float>(frame.width), static_cast<float>(frame.height));
    glUniformMatrix4fv(mUiProjectionLocation, 1, GL_FALSE, projection.m);
    glUniform1i(mUiTextureLocation, 0);
    glActiveTexture(GL_TEXTURE0);
    // State left by the scene passes is overridden here: culling would depend on the quads'
    // winding, and depth testing would hide UI behind the scene.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    // One call per run of quads that share a texture and a clip rectangle.
    std::size_t count = ui.quads.size();
    std::size_t first = 0;
    while (first < count) {
        const UiQuad& head = ui.quads[first];
        // Only neighbours are merged, because joining quads further apart would change what covers
        // what. Textures 1, 1, 2, 1 under one clip make three calls, not two.
        std::size_t end = first + 1;
        while (end < count && ui.quads[end].texture == head.texture && ui.quads[end].clip == head.clip) ++end;
        // Stays white for id 0 and also for an id no longer in the table, so a quad whose texture
        // was destroyed shows as a plain coloured rectangle.
        GLuint texture = mWhiteTexture;
        if (head.texture != 0) {
            auto found = mTextures.find(head.texture);
            if (found != mTextures.end()) texture = found->second.name;
        }
        glBindTexture(GL_TEXTURE_2D, texture);
        // An index outside the clip list, such as a negative one, means the run is drawn
        // unclipped.
        if (head.clip >= 0 && head.clip < static_cast<int>(ui.clips.size())) {
            const UiRect& c = ui.clips[static_cast<std::size_t>(head.clip)];
            // Rounded outwards so a partly covered pixel is kept: x 10.4 with width 5.2 becomes 10
            // to 16. Vertically, y 100.5 with height 50 becomes 100 to 151, and in a frame 600
            // high the flipped scissor starts at 449.
            int x0 = static_cast<int>(std::floor(c.x)), y0 = static_cast<int>(std::floor(c.y));
            int x1 = static_cast<int>(std::ceil(c.x + c.w)), y1 = static_cast<int>(std::ceil(c.y + c.h));
            glEnable(GL_SCISSOR_TEST);
            // GL's scissor origin is the bottom-left corner.
            glScissor(x0, frame.height - y1, std::max(x1 - x0, 0), std::max(y1 - y0, 0));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        // Quad numbers become vertex numbers: a run from quad 2 up to 5 starts at vertex 12 and
        // takes 18.
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(first * UI_VERTICES_PER_QUAD),
                     static_cast<GLsizei>((end - first) * UI_VERTICES_PER_QUAD));
        ++mDrawCalls;
        first = end;
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

// Copies the frame's pixels into rgba, four bytes each without row padding, reading whichever
// framebuffer is bound, so call it after Draw. False means an empty frame size or a GL error; in
// the second case rgba has already been resized and should not be used.
bool GlRenderBackend::ReadPixels(const RenderFrame& frame, std::vector<std::uint8_t>& rgba) {
    if (frame.width <= 0 || frame.height <= 0) return false;
    std::size_t rowBytes = static_cast<std::size_t>(frame.width) * 4;
    rgba.resize(rowBytes * static_cast<std::size_t>(frame.height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, frame.width, frame.height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    if (glGetError() != GL_NO_ERROR) return false;
    // GL reads bottom row first; callers want the top first, and an opaque image.
    std::vector<std::uint8_t> row(rowBytes);
    // Swaps rows from the outside in and stops at the middle: with height 5 rows 0 and 4, then 1
    // and 3 change places, and row 2 stays.
    for (int y = 0; y < frame.height / 2; ++y) {
        std::uint8_t* top = &rgba[static_cast<std::size_t>(y) * rowBytes];
        std::uint8_t* bottom = &rgba[static_cast<std::size_t>(frame.height - 1 - y) * rowBytes];
        std::memcpy(row.data(), top, rowBytes);
        std::memcpy(top, bottom, rowBytes);
        std::memcpy(bottom, row.data(), rowBytes);
    }
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return true;
}

// Makes a texture and gives its id, or 0 for an empty size or a GL failure. DrawUi takes 0 as
// untextured, so a failed texture still draws as plain colour. A null rgba reserves the storage
// with undefined contents, to be filled through Update.
TextureId GlRenderBackend::Create(int width, int height, const std::uint8_t* rgba) {
    if (width <= 0 || height <= 0) return 0;
    GlTexture texture;
    texture.width = width;
    texture.height = height;
    glGenTextures(1, &texture.name);
    glBindTexture(GL_TEXTURE_2D, texture.name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Without clamping, linear filtering at the border would mix in texels from the opposite edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (glGetError() != GL_NO_ERROR) {
        glDeleteTextures(1, &texture.name);
        Log::Error("Renderer: texture could not be created");
        return 0;
    }
    // Ids count up instead of reusing those of destroyed textures, so an old id does not quietly
    // start to mean a new one.
    TextureId id = mNextId++;
    mTextures.emplace(id, texture);
    return id;
}

// Overwrites part of a texture with tightly packed rows of width * 4 bytes. An unknown id or null
// pixels are ignored without a message.
void GlRenderBackend::Update(TextureId id, int x, int y, int width, int height, const std::uint8_t* rgba) {
    auto found = mTextures.find(id);
    if (found == mTextures.end() || !rgba) return;
    const GlTexture& t = found->second;
    // A rectangle that sticks out is refused whole, not trimmed: x 60 with width 8 ends at 68 and
    // does not fit a texture 64 wide.
    if (x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > t.width || y + height > t.height) return;
    glBindTexture(GL_TEXTURE_2D, t.name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

// Forgets the id along with the GL texture; an unknown id, or one destroyed before, does nothing.
void GlRenderBackend::Destroy(TextureId id) {
    auto found = mTextures.find(id);
    if (found == mTextures.end()) return;
    glDeleteTextures(1, &found->second.name);
    mTextures.erase(found);
}

// Answers from the size stored at creation, without asking GL. For an unknown id it gives false
// and leaves width and height as they were.
bool GlRenderBackend::Size(TextureId id, int& width, int& height) const {
    auto found = mTextures.find(id);
    if (found == mTextures.end()) return false;
    width = found->second.width;
    height = found->second.height;
    return true;
}

} // namespace Engine
