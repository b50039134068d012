// The peers: OSMesa with the Gallium driver chosen by the environment
// (llvmpipe or softpipe). The same triangles and lines as the driver's, with
// an orthographic projection that maps device coordinates 1:1 and the
// driver's integer depth onto the depth range, smooth or flat shading, a
// nearest-texel modulated texture where the driver's is, the clip rectangle
// as the scissor and a less-or-equal depth test, into a 32-bit BGRA buffer
// with 16-bit depth.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/osmesa.h>
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstring>
#include <map>
#include <vector>

#include "peer_backend.h"

namespace peer {
namespace {

// Interleaved, converted once: the peer gets the triangles in the form it
// draws fastest (static vertex buffers), so its time is only its drawing.
struct GL_Vertex {
    float x, y, z;
    uint8_t r, g, b, a;
};
static_assert(sizeof(GL_Vertex) == 16);

struct Mesh {
    GLuint buffer = 0;
    GLuint texcoords = 0;  // textured: s and t a vertex
    GLuint texture = 0;
    GLenum mode = GL_TRIANGLES;
    GLsizei count = 0;
    // Several strips: the first vertex and the count of each, drawn in one call.
    std::vector<GLint> firsts;
    std::vector<GLsizei> counts;
};

GL_Vertex vertex(const QK_DCI_Point& p, QK_RGB32 c) {
    return GL_Vertex{float(p.x), float(p.y), float(p.z), c.r, c.g, c.b, c.a};
}

// The workload's points with the color each vertex carries for GL, run
// after run; polylines become their segments' pairs of vertices.
std::vector<GL_Vertex> vertices_of(const Workload& w) {
    std::vector<GL_Vertex> v;
    v.reserve(w.points.size());
    const bool flat = w.shading == Shading::Flat;
    if (w.shape == Shape::Strips3) {
        for (std::size_t i = 0; i < w.points.size(); ++i)
            v.push_back(vertex(w.points[i], w.colors[flat ? i / 3 : i]));
        return v;
    }
    std::size_t first = 0, color = 0;
    for (const int n : w.runs) {
        for (int k = 0; k < n; ++k) {
            const std::size_t i = first + std::size_t(k);
            if (w.shape == Shape::Polylines) {
                if (k + 1 == n) break;
                // Flat shading takes a line's color from its last vertex.
                v.push_back(vertex(w.points[i], w.colors[flat ? color + std::size_t(k) : i]));
                v.push_back(vertex(w.points[i + 1], w.colors[flat ? color + std::size_t(k) : i + 1]));
            } else {
                // Flat shading takes each triangle's color from its last
                // vertex, which in a strip is point k + 2 of triangle k.
                v.push_back(vertex(w.points[i], w.colors[flat ? color + std::size_t(k >= 2 ? k - 2 : 0) : i]));
            }
        }
        first += std::size_t(n);
        color += flat ? std::size_t(n - (w.shape == Shape::Polylines ? 1 : 2)) : std::size_t(n);
    }
    return v;
}

Mesh make_mesh(const Workload& w) {
    const std::vector<GL_Vertex> v = vertices_of(w);
    Mesh mesh;
    mesh.mode = w.shape == Shape::Polylines ? GL_LINES : w.shape == Shape::Strips3 ? GL_TRIANGLES : GL_TRIANGLE_STRIP;
    mesh.count = GLsizei(v.size());
    if (w.shape == Shape::Strips) {
        GLint first = 0;
        for (const int n : w.runs) {
            mesh.firsts.push_back(first);
            mesh.counts.push_back(n);
            first += n;
        }
    }
    glGenBuffers(1, &mesh.buffer);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.buffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(v.size() * sizeof(GL_Vertex)), v.data(), GL_STATIC_DRAW);
    if (w.shading == Shading::Textured) {
        std::vector<float> st;
        for (const QK_Parameter& q : w.params) {
            st.push_back(q.p[0]);
            st.push_back(q.p[1]);
        }
        glGenBuffers(1, &mesh.texcoords);
        glBindBuffer(GL_ARRAY_BUFFER, mesh.texcoords);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(st.size() * sizeof(float)), st.data(), GL_STATIC_DRAW);
        // GL's first row is t = 0, the bottom one, as the driver's v = 0.
        std::vector<QK_RGB32> rows;
        for (int32_t row = w.texture.height - 1; row >= 0; --row)
            rows.insert(rows.end(), w.texture.texels.begin() + std::ptrdiff_t(row) * w.texture.width,
                        w.texture.texels.begin() + std::ptrdiff_t(row + 1) * w.texture.width);
        glGenTextures(1, &mesh.texture);
        glBindTexture(GL_TEXTURE_2D, mesh.texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        // QK_RGB32 is blue, green, red, alpha in memory.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w.texture.width, w.texture.height, 0, GL_BGRA, GL_UNSIGNED_BYTE,
                     rows.data());
    }
    return mesh;
}

class OSMesa_Backend final : public Backend {
public:
    bool open(const std::string& expected_renderer, std::string& error) {
        context_ = OSMesaCreateContextExt(OSMESA_BGRA, 16, 0, 0, nullptr);
        if (!context_) {
            error = "OSMesaCreateContextExt failed";
            return false;
        }
        pixels_.assign(std::size_t(kWidth) * kHeight, 0);
        if (!OSMesaMakeCurrent(context_, pixels_.data(), GL_UNSIGNED_BYTE, kWidth, kHeight)) {
            error = "OSMesaMakeCurrent failed";
            return false;
        }
        GLint depth_bits = 0;
        glGetIntegerv(GL_DEPTH_BITS, &depth_bits);
        const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        renderer_ = renderer ? renderer : "?";
        if (version) renderer_ += std::string(", GL ") + version;
        if (!renderer || !std::strstr(renderer, expected_renderer.c_str())) {
            error = "asked for " + expected_renderer + ", OSMesa runs " + renderer_;
            return false;
        }
        if (depth_bits != 16) {
            error = "depth buffer of " + std::to_string(depth_bits) + " bits, not 16";
            return false;
        }
        glViewport(0, 0, kWidth, kHeight);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // x and y 1:1 with device coordinates (y up, as the driver's), and
        // eye z from 0 to 65535 onto depth 0 to 1: near is small z as in the
        // driver's buffer.
        glOrtho(0.0, kWidth, 0.0, kHeight, 0.0, -65535.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_DITHER);
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        glDisable(GL_LIGHTING);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_TRUE);
        if (glGetError() != GL_NO_ERROR) {
            error = "GL setup failed";
            return false;
        }
        return true;
    }

    ~OSMesa_Backend() override {
        for (auto& [key, mesh] : meshes_) {
            if (mesh.buffer) glDeleteBuffers(1, &mesh.buffer);
            if (mesh.texcoords) glDeleteBuffers(1, &mesh.texcoords);
            if (mesh.texture) glDeleteTextures(1, &mesh.texture);
        }
        if (context_) OSMesaDestroyContext(context_);
    }

    std::string describe() const override { return renderer_; }

    Probe prepare(const Workload& w) override {
        Probe probe;
        if (w.buffer == Buffer::Mapped8) {
            probe.note = "n/a (no 8-bit buffer)";
            return probe;
        }
        if (w.shape != Shape::Fill) meshes_[w.key] = make_mesh(w);
        begin(w);
        // Background: zero, as the driver's buffers start in its probe; the
        // clear reaches past a workload's scissor.
        glDisable(GL_SCISSOR_TEST);
        std::memset(pixels_.data(), 0x55, pixels_.size() * sizeof(uint32_t));
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClearDepth(w.shape == Shape::Fill ? 0.0 : 1.0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glFinish();
        if (w.shape != Shape::Fill) {
            const int64_t before = count_nonzero(pixels_.data(), pixels_.size());
            if (before != 0) {
                probe.note = "the clear did not reach the buffer";
                return probe;
            }
        }
        begin(w);
        draw(w);
        if (glGetError() != GL_NO_ERROR) {
            probe.note = "GL error while drawing";
            return probe;
        }
        probe.pixels = count_nonzero(pixels_.data(), pixels_.size());
        if (probe.pixels == 0) {
            probe.note = "drew nothing";
            return probe;
        }
        if (w.shape == Shape::Fill) {
            std::vector<uint16_t> depth(pixels_.size());
            glReadPixels(0, 0, kWidth, kHeight, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, depth.data());
            int64_t cleared = 0;
            for (uint16_t d : depth) cleared += d == 0xFFFF;
            if (cleared != int64_t(depth.size())) {
                probe.note = "depth clear left " + std::to_string(int64_t(depth.size()) - cleared) + " values";
                return probe;
            }
        }
        probe.ok = true;
        return probe;
    }

    void begin(const Workload& w) override {
        const QK_Int_Rectangle& c = w.clip;
        if (c.xmin == 0 && c.ymin == 0 && c.xmax == kWidth - 1 && c.ymax == kHeight - 1) {
            glDisable(GL_SCISSOR_TEST);
        } else {
            // Rows from the bottom, as device y: the clip rectangle exactly.
            glEnable(GL_SCISSOR_TEST);
            glScissor(c.xmin, c.ymin, c.xmax - c.xmin + 1, c.ymax - c.ymin + 1);
        }
        const bool textured = w.shading == Shading::Textured;
        if (!textured) {
            glDisable(GL_TEXTURE_2D);
            glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        }
        if (w.shape == Shape::Fill) {
            // The driver's fill takes the window color, opaque black.
            glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
            glClearDepth(1.0);
            glDisableClientState(GL_VERTEX_ARRAY);
            glDisableClientState(GL_COLOR_ARRAY);
            return;
        }
        const Mesh& mesh = meshes_.at(w.key);
        glBindBuffer(GL_ARRAY_BUFFER, mesh.buffer);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        glVertexPointer(3, GL_FLOAT, sizeof(GL_Vertex), reinterpret_cast<const void*>(offsetof(GL_Vertex, x)));
        glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(GL_Vertex), reinterpret_cast<const void*>(offsetof(GL_Vertex, r)));
        glShadeModel(w.shading == Shading::Flat ? GL_FLAT : GL_SMOOTH);
        if (textured) {
            glBindBuffer(GL_ARRAY_BUFFER, mesh.texcoords);
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            glTexCoordPointer(2, GL_FLOAT, 0, nullptr);
            glBindTexture(GL_TEXTURE_2D, mesh.texture);
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
            glEnable(GL_TEXTURE_2D);
        }
    }

    void draw(const Workload& w) override {
        if (w.shape == Shape::Fill) {
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else {
            const Mesh& mesh = meshes_.at(w.key);
            if (mesh.firsts.empty())
                glDrawArrays(mesh.mode, 0, mesh.count);
            else
                glMultiDrawArrays(mesh.mode, mesh.firsts.data(), mesh.counts.data(), GLsizei(mesh.firsts.size()));
        }
        // The picture is done when it is in the caller's memory.
        glFinish();
    }

private:
    OSMesaContext context_ = nullptr;
    std::vector<uint32_t> pixels_;
    std::map<std::string, Mesh> meshes_;
    std::string renderer_;
};

}  // namespace

std::unique_ptr<Backend> make_osmesa_backend(const std::string& expected_renderer, std::string& error) {
    auto backend = std::make_unique<OSMesa_Backend>();
    if (!backend->open(expected_renderer, error)) return nullptr;
    return backend;
}

}  // namespace peer
