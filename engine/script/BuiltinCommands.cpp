// The script language's own commands, one file per family. Commands of other subsystems
// (press, audio, ...) are registered by those subsystems.
#include "engine/script/CommandSupport.h"
#include "engine/script/Runner.h"

namespace engine::script {

void registerBuiltinCommands() {
    registerSceneCommands();
    registerFieldCommands();
    registerObjectCommands();
    registerPrefsCommands();
    registerExpectCommands();
}

} // namespace engine::script
