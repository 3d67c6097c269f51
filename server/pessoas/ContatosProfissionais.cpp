#include "ContatosProfissionais.h"

#include "server/core/Registry.h"

namespace vemo::server {

void registerContatosProfissionais(Registry& registry)
{
    // A satellite of the person's record: the row of its key, applied with the
    // person's row under the rights of the role's module; no SetSQL, no client
    // statement.
    const auto satelite = [&registry](const char* classe, const char* nome, const char* tabela, const char* chave,
                                      int modulo) {
        registry.addProvider(QString::fromLatin1(classe),
                             satelliteProvider(QString::fromLatin1(nome), QString::fromLatin1(tabela),
                                               QString::fromLatin1(chave), modulo));
    };
    for (const auto& [classe, modulo] : {std::pair{"TDMContatos", 116}, std::pair{"TDMProfissionais", 117}}) {
        satelite(classe, "DpsPess_Fisica", "Pess_Fisica", "ID_Pessoa", modulo);
        satelite(classe, "DspPess_Obs", "Pess_Obs", "ID_Pessoa", modulo);
    }
    satelite("TDMProfissionais", "DspProf_Cfg", "Prof_Cfg", "ID_Profissional", 117);
}

} // namespace vemo::server
