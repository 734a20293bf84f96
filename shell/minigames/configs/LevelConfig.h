#pragma once
// The base of every minigame's level configuration, with its task lists (designer data that no
// code of the game reads).

#include <memory>
#include <vector>

#include "engine/assets/ConfigReader.h"

namespace Pigmo::Configs::Tasks {
class TaskConfig : public Engine::Asset {
public:
    void Read(Engine::FieldReader&) {}
};
}  // namespace Pigmo::Configs::Tasks

namespace Pigmo::Configs::Levels {

struct TasksCollection {
    std::vector<std::shared_ptr<Tasks::TaskConfig>> _tasks;
    const std::vector<std::shared_ptr<Tasks::TaskConfig>>& Tasks() const { return _tasks; }
    bool CheckTasksCount() const { return !_tasks.empty(); }
    void Read(Engine::FieldReader& r) { r("_tasks", _tasks); }
};

class LevelConfig : public Engine::Asset {
public:
    std::vector<TasksCollection> tasksCollection;
    const std::vector<TasksCollection>& TasksCollections() const { return tasksCollection; }
    bool CheckCollectionsCount() const { return !tasksCollection.empty(); }
    void Read(Engine::FieldReader& r) { r("tasksCollection", tasksCollection); }
};

}  // namespace Pigmo::Configs::Levels
