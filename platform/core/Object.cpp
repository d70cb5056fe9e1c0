#include "platform/core/Object.h"

namespace engine {

namespace {
uint64_t nextInstanceId = 1;
const std::string kNoName;
} // namespace

Object::Object() : token_(std::make_shared<LifeToken>()), id_(nextInstanceId++) {}

Object::~Object() { token_->alive = false; }

const std::string& Object::objectName() const { return kNoName; }

} // namespace engine
