/*
 * Turns a pair of GLSL sources into one linked program and sets its uniforms by name. Build has to
 * succeed before anything else is useful: it fills id_, which Use, Uniform and the destructor all
 * work from. The setters find their location through Uniform's cache, then write to whichever
 * program is current in GL, so Use must come before them.
 */
#include "platform/backend/sdl/gl_program.h"

#include <epoxy/gl.h>

#include <glm/gtc/type_ptr.hpp>
#include <vector>

#include "platform/core/log.h"

namespace mech::gl {
namespace {
// Returns 0 on failure, a name GL never gives a real shader, so Build can test the result
// directly.
GLuint Compile(const char* name, GLenum kind, const char* source) {
  GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one zeroed char, so that text.data() is a terminated string even when the driver
    // reports an empty log.
    std::vector<char> text(static_cast<size_t>(std::max(length, 1)));
    glGetShaderInfoLog(shader, length, nullptr, text.data());
    Log::Error(std::string("shader ") + name + (kind == GL_VERTEX_SHADER ? " (vertex): " : " (fragment): ") +
               text.data());
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}
}  // namespace

Program::~Program() {
  if (id_) glDeleteProgram(id_);
}

bool Program::Build(const char* name, const char* vertexSource, const char* fragmentSource) {
  // Both stages are compiled before either is tested, so one run logs the errors of both.
  GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
  GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
  if (!vs || !fs) return false;
  id_ = glCreateProgram();
  glAttachShader(id_, vs);
  glAttachShader(id_, fs);
  glLinkProgram(id_);
  // A shader still attached lives on with the program, its compiled form and all: detached, the
  // deletion frees it now (the linked program needs neither). A CPU rasteriser's compiler keeps
  // a few hundred kilobytes a shader.
  glDetachShader(id_, vs);
  glDetachShader(id_, fs);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (!ok) {
    char text[1024] = {0};
    glGetProgramInfoLog(id_, sizeof text, nullptr, text);
    Log::Error(std::string("shader ") + name + " (link): " + text);
    glDeleteProgram(id_);
    // Back to 0, or the destructor would delete the same name again.
    id_ = 0;
    return false;
  }
  return true;
}

void Program::Use() const { glUseProgram(id_); }

int Program::Uniform(const char* name) {
  auto it = locations_.find(name);
  if (it != locations_.end()) return it->second;
  int loc = glGetUniformLocation(id_, name);
  // A missing uniform's -1 is cached too; GL silently ignores a set at location -1.
  locations_.emplace(name, loc);
  return loc;
}

void Program::Set(const char* name, float v) { glUniform1f(Uniform(name), v); }
void Program::Set(const char* name, int v) { glUniform1i(Uniform(name), v); }
void Program::Set(const char* name, const Vec2& v) { glUniform2fv(Uniform(name), 1, glm::value_ptr(v)); }
void Program::Set(const char* name, const Vec3& v) { glUniform3fv(Uniform(name), 1, glm::value_ptr(v)); }
void Program::Set(const char* name, const Vec4& v) { glUniform4fv(Uniform(name), 1, glm::value_ptr(v)); }
void Program::Set(const char* name, const Mat4& m) {
  // No transpose: glm stores matrices by column, as GL expects.
  glUniformMatrix4fv(Uniform(name), 1, GL_FALSE, glm::value_ptr(m));
}
void Program::Set(const char* name, const glm::mat3& m) {
  glUniformMatrix3fv(Uniform(name), 1, GL_FALSE, glm::value_ptr(m));
}
void Program::SetArray(const char* name, const Vec3* v, int count) {
  // With a count of 0, v[0] is never touched.
  if (count > 0) glUniform3fv(Uniform(name), count, glm::value_ptr(v[0]));
}
void Program::SetArray(const char* name, const Vec4* v, int count) {
  if (count > 0) glUniform4fv(Uniform(name), count, glm::value_ptr(v[0]));
}

}  // namespace mech::gl
