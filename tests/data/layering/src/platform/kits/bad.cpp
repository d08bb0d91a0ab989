#include "platform/kits/bad.h"
  #  include <world/street.h>
