#include "ContatosProfissionais.h"

#include "Pessoas.h"

namespace vemo::server {

void registerContatosProfissionais(Registry& registry)
{
    const struct {
        const char* classe;
        int modulo;
    } papeis[] = {{"TDMContatos", 116}, {"TDMProfissionais", 117}};
    for (const auto& p : papeis) {
        const QString classe = QString::fromLatin1(p.classe);
        registry.addProvider(classe, fSatelitePessoa("DpsPess_Fisica", "Pess_Fisica", "ID_Pessoa", p.modulo));
        registry.addProvider(classe, fSatelitePessoa("DspPess_Obs", "Pess_Obs", "ID_Pessoa", p.modulo));
    }
    registry.addProvider(QStringLiteral("TDMProfissionais"),
                         fSatelitePessoa("DspProf_Cfg", "Prof_Cfg", "ID_Profissional", 117));
}

} // namespace vemo::server
