// The glTF module: SceneModel written with the glTF library.
#include "export/SceneWriter.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <sstream>
#include <stdexcept>

namespace {

// The model's one buffer, each accessor's bytes appended with its view.
class BufferBuilder {
public:
    // Starts the model's buffer 0, which floats() fills, so build just one of these for a model
    // and before anything is appended. It keeps a reference, so the model must outlive it.
    explicit BufferBuilder(tinygltf::Model& model) : model(model) { model.buffers.emplace_back(); }

    // An accessor of `values`, `width` floats an element (VEC3, VEC4 or a
    // SCALAR); with `bounds`, its min and max, which positions and times need.
    int floats(const std::vector<float>& values, int width, bool bounds, int target) {
        // A glTF accessor of floats must start at a multiple of 4 bytes, hence the zero padding
        // ahead of the view's offset.
        std::vector<unsigned char>& data = model.buffers[0].data;
        while (data.size() % 4) data.push_back(0);
        tinygltf::BufferView view;
        view.buffer = 0;
        view.byteOffset = data.size();
        view.byteLength = values.size() * sizeof(float);
        // A target of 0 leaves the view without one, as for animation data, which is no vertex
        // attribute.
        if (target) view.target = target;
        const std::size_t at = data.size();
        data.resize(at + view.byteLength);
        // With no values, data[at] would lie past the end, so the copy is skipped.
        if (!values.empty()) std::memcpy(&data[at], values.data(), view.byteLength);
        model.bufferViews.push_back(view);

        tinygltf::Accessor accessor;
        accessor.bufferView = int(model.bufferViews.size() - 1);
        accessor.componentType = TINYGLTF_COMPONENT_TYPE_FLOAT;
        // Elements, not floats: 9 floats of width 3 make a 36-byte view and a count of 3.
        accessor.count = values.size() / std::size_t(width);
        accessor.type = width == 1   ? TINYGLTF_TYPE_SCALAR
                        : width == 3 ? TINYGLTF_TYPE_VEC3
                                     : TINYGLTF_TYPE_VEC4;
        // The bounds are kept for each component: with width 3, values 0, 3 and 6 all fall to k =
        // 0, the x of each element. The starting extremes give way to the first value met.
        if (bounds) {
            accessor.minValues.assign(std::size_t(width), std::numeric_limits<double>::max());
            accessor.maxValues.assign(std::size_t(width), std::numeric_limits<double>::lowest());
            for (std::size_t i = 0; i < values.size(); ++i) {
                const std::size_t k = i % std::size_t(width);
                accessor.minValues[k] = std::min(accessor.minValues[k], double(values[i]));
                accessor.maxValues[k] = std::max(accessor.maxValues[k], double(values[i]));
            }
        }
        model.accessors.push_back(accessor);
        return int(model.accessors.size() - 1);
    }

private:
    tinygltf::Model& model;
};

class GltfWriter : public SceneWriter {
public:
    // Materials, meshes, cameras and nodes are appended in the scene's own order, so the scene's
    // indexes serve unchanged as glTF indexes. Skipping or reordering one here would make the
    // others point at the wrong entry.
    std::string write(const SceneModel& scene, bool binary) const override {
        tinygltf::Model model;
        model.asset.version = "2.0";
        model.asset.generator = scene.generator;
        BufferBuilder buffer(model);

        for (const SceneModel::Material& m : scene.materials) {
            tinygltf::Material material;
            material.name = m.name;
            material.pbrMetallicRoughness.baseColorFactor = {m.colour[0], m.colour[1], m.colour[2],
                                                             1.0};
            // glTF takes a material that gives no metallic factor as fully metallic, so the 0 has
            // to be written.
            material.pbrMetallicRoughness.metallicFactor = 0;
            material.pbrMetallicRoughness.roughnessFactor = 1;
            // The view lights both faces of every polygon.
            material.doubleSided = true;
            model.materials.push_back(material);
        }
        for (const SceneModel::Mesh& m : scene.meshes) {
            tinygltf::Mesh mesh;
            mesh.name = m.name;
            for (const SceneModel::Primitive& p : m.primitives) {
                tinygltf::Primitive primitive;
                // The primitive gets no indices, so positions are used in sequence: each three
                // make a triangle, or each two a separate line segment.
                primitive.mode = p.lines ? TINYGLTF_MODE_LINE : TINYGLTF_MODE_TRIANGLES;
                primitive.material = p.material;
                primitive.attributes["POSITION"] =
                    buffer.floats(p.positions, 3, true, TINYGLTF_TARGET_ARRAY_BUFFER);
                // A line has no surface to light: glTF gives it no normals.
                if (!p.lines)
                    primitive.attributes["NORMAL"] =
                        buffer.floats(p.normals, 3, false, TINYGLTF_TARGET_ARRAY_BUFFER);
                mesh.primitives.push_back(primitive);
            }
            model.meshes.push_back(mesh);
        }
        for (const SceneModel::Camera& c : scene.cameras) {
            tinygltf::Camera camera;
            camera.type = "perspective";
            camera.perspective.yfov = c.yfov;
            camera.perspective.aspectRatio = c.aspect;
            camera.perspective.znear = c.znear;
            camera.perspective.zfar = c.zfar;
            model.cameras.push_back(camera);
        }

        tinygltf::Scene top;
        // All nodes exist before any is filled, so a child can be added to a parent that comes
        // later in the list, and the reference to a node stays valid through the loop.
        model.nodes.resize(scene.nodes.size());
        for (std::size_t i = 0; i < scene.nodes.size(); ++i) {
            const SceneModel::Node& n = scene.nodes[i];
            tinygltf::Node& node = model.nodes[i];
            node.name = n.name;
            // The glTF library takes -1 as no mesh or no camera and leaves the property out.
            node.mesh = n.mesh;
            node.camera = n.camera;
            // Translation, rotation and scale are written only where they differ from glTF's
            // defaults, which a reader assumes when they are absent.
            if (n.translation[0] != 0 || n.translation[1] != 0 || n.translation[2] != 0)
                node.translation.assign(n.translation, n.translation + 3);
            // The fourth number, w, needs no test: a unit quaternion whose x, y and z are 0 is no
            // turn, whether w is 1 or -1.
            if (n.rotation[0] != 0 || n.rotation[1] != 0 || n.rotation[2] != 0)
                node.rotation.assign(n.rotation, n.rotation + 4);
            if (n.scale[0] != 1 || n.scale[1] != 1 || n.scale[2] != 1)
                node.scale.assign(n.scale, n.scale + 3);
            if (!n.parameters.empty()) {
                tinygltf::Value::Object extras;
                // The key depends on the count: one name is a plain string under "parameter",
                // several are an array under "parameters". A reader of the extras must look for
                // both.
                if (n.parameters.size() == 1) {
                    extras["parameter"] = tinygltf::Value(n.parameters[0]);
                } else {
                    tinygltf::Value::Array names;
                    for (const std::string& name : n.parameters)
                        names.push_back(tinygltf::Value(name));
                    extras["parameters"] = tinygltf::Value(names);
                }
                node.extras = tinygltf::Value(extras);
            }
            // A negative parent marks a root, listed in the scene itself; other nodes are reached
            // through their parent's children.
            if (n.parent < 0)
                top.nodes.push_back(int(i));
            else
                model.nodes[std::size_t(n.parent)].children.push_back(int(i));
        }
        model.scenes.push_back(top);
        model.defaultScene = 0;

        const SceneModel::Animation& a = scene.animation;
        // glTF allows no animation without channels or keys, so a still scene gets none at all.
        if (!a.times.empty() && !a.channels.empty()) {
            tinygltf::Animation animation;
            animation.name = "keyframes";
            // One accessor of times serves every sampler, so each channel's values must hold one
            // element for each of these times.
            const int times = buffer.floats(a.times, 1, true, 0);
            for (const SceneModel::Channel& c : a.channels) {
                tinygltf::AnimationSampler sampler;
                sampler.input = times;
                sampler.output = buffer.floats(c.values, int(c.width()), false, 0);
                sampler.interpolation = "LINEAR";
                animation.samplers.push_back(sampler);
                tinygltf::AnimationChannel channel;
                // Each channel has its own sampler, the one just added, so the two lists run in
                // step.
                channel.sampler = int(animation.samplers.size() - 1);
                channel.target_node = c.node;
                channel.target_path = c.path == SceneModel::Channel::Rotation ? "rotation"
                                      : c.path == SceneModel::Channel::Scale  ? "scale"
                                                                              : "translation";
                animation.channels.push_back(channel);
            }
            model.animations.push_back(animation);
        }
        model.buffers[0].name = "scene";
        while (model.buffers[0].data.size() % 4) model.buffers[0].data.push_back(0);

        std::ostringstream out;
        tinygltf::TinyGLTF gltf;
        // The last two arguments are indented JSON and binary container, so exactly one of them is
        // true. The JSON form carries the buffer inside it.
        if (!gltf.WriteGltfSceneToStream(&model, out, !binary, binary))
            throw std::runtime_error("the glTF library could not write the scene");
        return out.str();
    }
};

}  // namespace

// C linkage keeps the symbol's name plain, so it can be looked up by that name. The writer has no
// state and belongs to this function: callers share it and must not delete it.
extern "C" const SceneWriter* moundrySceneWriter() {
    static const GltfWriter writer;
    return &writer;
}
