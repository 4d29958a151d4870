// Form resources on Qt: vcl_add_form compiles each form file into the program as the
// Qt resource :/vcl/forms/<NAME>.
#include "Backend.h"

#include <QFile>

std::optional<std::string> vcl::FindFormResource(const String& name) {
    QFile file(":/vcl/forms/" + QString::fromStdString(name));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray bytes = file.readAll();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}
