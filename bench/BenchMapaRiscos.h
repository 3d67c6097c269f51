#pragma once
// What the risk-map benchmarks share: the client with its site, the site's
// 300 environments and the client's 6 positions, the risk group with its 8
// agents, a generating source and a control measure; and a table's columns
// as the server's copies read them from the catalogue.

#include "BenchServer.h"

#include <QString>
#include <QStringList>

#include <string>
#include <vector>

namespace vemo::bench {

inline void semeiaClienteMapa(BenchServer& s)
{
    s.exec("INSERT INTO Pessoas (ID_Pessoa, Nome, Tipo_Pessoa, Cliente, Status) VALUES (70000, 'Cliente', 1, 1, 0)");
    s.exec("INSERT INTO Cli_AD (ID_Cliente) VALUES (70000)");
    s.exec("INSERT INTO Cli_Lotacoes (ID_Lotacao, ID_Cliente, Tipo_Lotacao, localAmb, Descricao, Status)"
           " VALUES (70001, 70000, 1, 1, 'Unidade', 0)");
    s.exec("INSERT INTO Cli_LotaSub (ID_Lotacao) VALUES (70001)");
    s.exec("INSERT INTO Cli_Lotacoes (ID_Lotacao, ID_Cliente, Tipo_Lotacao, localAmb, Descricao, ID_Estabelecimento,"
           " Status) SELECT 71000 + a, 70000, 2, 1, 'Ambiente ' || a, 70001, 0 FROM generate_series(1, 300) a");
    s.exec("INSERT INTO Cli_Cargos (ID_Cargo, ID_Cliente, Descricao) SELECT 72000 + c, 70000, 'Cargo ' || c"
           " FROM generate_series(1, 6) c");
    s.exec("INSERT INTO Riscos (ID_Risco, Descricao, Tipo_Risco) VALUES (730, 'Físico', 1)");
    s.exec("INSERT INTO Agentes (ID_Agente, ID_Risco, Descricao) SELECT 7300 + r, 730, 'Agente ' || r"
           " FROM generate_series(1, 8) r");
    s.exec("INSERT INTO Fon_Geradoras (ID_FonGeradora, Descricao) VALUES (7301, 'Fonte')");
    s.exec("INSERT INTO Med_Controle (ID_MedControle, Descricao) VALUES (7301, 'Medida')");
}

// Each risk's lists: its additional data, an evaluation point, the
// generating source and the control measure; riscos selects the risks' keys
// (map, environment, position, agent, survey).
inline void semeiaListasRiscos(BenchServer& s, const std::string& riscos)
{
    const std::string chave = "ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento";
    s.exec(("INSERT INTO Cli_MRRiscosAd (" + chave + ", Conc_PPRA) SELECT k.*, 'Parecer técnico do agente' FROM (" + riscos
            + ") k")
               .c_str());
    s.exec(("INSERT INTO Cli_MRPontosAvaliacao (" + chave
            + ", Descricao, Nivel_Obtido, Atenuacao, Corrigido, Exposicao_Diaria) SELECT k.*, 'Posto', 90, 10, 80, 800"
              " FROM (" + riscos + ") k")
               .c_str());
    s.exec(("INSERT INTO Cli_MRFonGeradoras (" + chave + ", ID_FonGeradora) SELECT k.*, 7301 FROM (" + riscos + ") k")
               .c_str());
    s.exec(("INSERT INTO Cli_MRMedControle (" + chave + ", ID_MedControle, MR_Nivel) SELECT k.*, 7301, 4 FROM (" + riscos
            + ") k")
               .c_str());
}

// The statements in one transaction on PostgreSQL directly.
inline void direto(BenchServer& s, const std::vector<std::string>& statements)
{
    s.exec("BEGIN");
    for (const std::string& st : statements)
        s.exec(st.c_str());
    s.exec("COMMIT");
}

// The columns a copy may write (the database's identity and generated
// columns left out), in table order.
inline QStringList colunasCopiaveis(BenchServer& s, const QString& tabela)
{
    const std::string q = "SELECT attname FROM pg_attribute WHERE attrelid = to_regclass('"
        + tabela.toLower().toStdString()
        + "') AND attnum > 0 AND NOT attisdropped AND attidentity = '' AND attgenerated = '' ORDER BY attnum";
    PGresult* r = PQexec(s.direct, q.c_str());
    QStringList c;
    for (int i = 0; i < PQntuples(r); ++i)
        c << QString::fromUtf8(PQgetvalue(r, i, 0));
    PQclear(r);
    return c;
}

} // namespace vemo::bench
