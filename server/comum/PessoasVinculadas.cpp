/*
 * Builds the provider of a link table joined to Pessoas from the names it is given, so that lists
 * of this kind differ only in their arguments; the contacts' list is one such call.
 */
#include "PessoasVinculadas.h"

namespace vemo::server {

ProviderDef provedorPessoasVinculadas(const QString& sNome, const QString& sTabela, const QString& sChaveDono,
                                      const QString& sChavePessoa, const QString& sSufixo, int iModulo)
{
    const QString nome = QStringLiteral("Nome_") + sSufixo;
    // The suffix forms two column names: Contato gives the alias Nome_Contato (%3) and reads
    // L.Apelido_Contato (%4). ORDER BY 3 sorts by that name, the third column selected, so a
    // column put before it changes the order.
    ProviderDef p = detailProvider(
        sNome, sTabela,
        QStringLiteral("SELECT L.%1, L.%2, CAST(P.Nome AS varchar(60)) AS %3, L.Apelido_%4,"
                       " CAST(P.Fone1 AS varchar(11)) AS Fone1, CAST(P.Fone2 AS varchar(11)) AS Fone2,"
                       " L.Nro_Docto, L.NroDocto_Obrig"
                       " FROM %5 L INNER JOIN Pessoas P ON P.ID_Pessoa = L.%2"
                       " WHERE L.%1 = :%1 ORDER BY 3, L.%2")
            .arg(sChaveDono, sChavePessoa, nome, sSufixo, sTabela),
        {sChaveDono, sChavePessoa}, iModulo);
    p.readOnlyFields = {nome, QStringLiteral("Fone1"), QStringLiteral("Fone2")};
    return p;
}

ProviderDef provedorContatos(int iModulo)
{
    return provedorPessoasVinculadas(QStringLiteral("DspPess_Contatos"), QStringLiteral("Pess_Contatos"),
                                     QStringLiteral("ID_Pessoa"), QStringLiteral("ID_Contato"), QStringLiteral("Contato"),
                                     iModulo);
}

} // namespace vemo::server
