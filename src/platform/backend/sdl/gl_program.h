#pragma once
// A linked GLSL program with its uniform locations looked up once by name.
#include <string>
#include <unordered_map>

#include "platform/core/math.h"

namespace mech::gl {

class Program {
 public:
  Program() = default;
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // Compiles and links; on failure logs the driver's message and returns false.
  bool Build(const char* name, const char* vertexSource, const char* fragmentSource);
  void Use() const;
  int Uniform(const char* name);  // -1 when the program has no such (active) uniform

  void Set(const char* name, float v);
  void Set(const char* name, int v);
  void Set(const char* name, const Vec2& v);
  void Set(const char* name, const Vec3& v);
  void Set(const char* name, const Vec4& v);
  void Set(const char* name, const Mat4& m);
  void Set(const char* name, const glm::mat3& m);
  void SetArray(const char* name, const Vec3* v, int count);
  void SetArray(const char* name, const Vec4* v, int count);

 private:
  unsigned int id_ = 0;
  std::unordered_map<std::string, int> locations_;
};

}  // namespace mech::gl
