#pragma once
// Named pools of ready-made objects, so that objects that come and go during
// play (food, power-ups, tail segments) are made once and reused.
//
// ObjectPool is a component: put it on an object of the scene and it lives
// and dies with the scene. Each pool builds its objects from a template; the
// objects are root objects of the scene (so spawn places them in world space)
// that rest inactive until handed out.
//
//     auto* pool = holder->addComponent<engine::ObjectPool>();
//     pool->createPool("Points", *engine::TemplateRegistry::find("spherePoint"), 50, false);
//     GameObject* p = pool->spawn("Points", position, rotation);
//     ...
//     pool->despawn(p);
//
// A pooled object is built inactive: its components wake (Awake, OnEnable) at
// its first hand-out, so OnEnable runs exactly once per hand-out and OnDisable
// once per return.
//
// Derive from ObjectPool to add game rules through the three hooks below.
// Nothing here throws: bad requests log a warning (an unknown pool name an
// error) and do nothing.
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Template.h"

namespace engine {

class GameObject;

class ObjectPool : public Component {
public:
    ObjectPool() = default;
    ~ObjectPool() override;

    // The pool component most recently woken that is still alive, or nullptr.
    static ObjectPool* main();

    // Makes a pool of initialSize objects built from tmpl. A fixed-size pool
    // never makes more; a growing one makes one more whenever it is empty.
    // Returns false (with a warning) for an empty or already used name or a
    // template that builds nothing.
    bool createPool(const std::string& name, const Template& tmpl, int initialSize, bool fixedSize);
    // The same with a template from the TemplateRegistry.
    bool createPool(const std::string& name, const std::string& templateName, int initialSize,
                    bool fixedSize);

    // Hands out a resting object of the pool: activated, then placed at the
    // world position and rotation. nullptr when the name is unknown (error) or
    // a fixed-size pool has none left (warning).
    GameObject* spawn(std::string_view poolName, const glm::vec3& position, const glm::quat& rotation);
    // Puts a handed-out object back: deactivated, resting in its pool. An
    // object already resting, or one that no pool of this component made, is
    // left alone with a warning. Returns whether the object went back.
    bool despawn(GameObject* object);
    // Returns every handed-out object of every pool.
    void despawnAll();
    // Destroys every object of every pool (at the end of the frame, as any
    // destruction) and forgets the pools.
    void clear();

    bool hasPool(std::string_view name) const;
    // Objects of the pool alive in all: resting and handed out.
    int size(std::string_view name) const;
    int restingCount(std::string_view name) const;
    int spawnedCount(std::string_view name) const;
    bool isFixedSize(std::string_view name) const;
    // True for an object one of these pools made.
    bool owns(const GameObject* object) const;
    // True for an object of these pools that is resting.
    bool isResting(const GameObject* object) const;
    // The name of the pool that made the object, or "" for an object it did not make.
    const std::string& poolNameOf(const GameObject* object) const;

    void Awake() override;
    void OnDestroy() override;

protected:
    // Right after the pool built the object (inactive, not yet awake).
    virtual void onCreated(GameObject& object, const std::string& poolName) {
        (void)object;
        (void)poolName;
    }
    // After the object was activated and placed.
    virtual void onSpawned(GameObject& object, const std::string& poolName) {
        (void)object;
        (void)poolName;
    }
    // Before the object is deactivated on its return.
    virtual void onDespawning(GameObject& object, const std::string& poolName) {
        (void)object;
        (void)poolName;
    }

private:
    struct Pool {
        std::string name;
        Template tmpl;
        bool fixedSize = false;
        std::vector<Ref<GameObject>> objects; // every object made, in the order made
        std::vector<Ref<GameObject>> resting; // handed out from the back
    };
    struct Member {
        int pool = -1;
        bool resting = true;
        bool handedOutBefore = false;
        Ref<GameObject> ref;
    };
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    GameObject* build(int poolIndex);
    Pool* findPool(std::string_view name);
    const Pool* findPool(std::string_view name) const;
    const Member* member(const GameObject* object) const;

    std::vector<Pool> pools_;
    std::unordered_map<std::string, int, NameHash, std::equal_to<>> byName_;
    std::unordered_map<const GameObject*, Member> members_; // lookup only; never iterated
};

} // namespace engine
