/*
 * Fills the shared test server's database with one fixed set of rows and gives the tests tools to
 * read the printed pages back. pCriaMapas has to run first: it sends every statement through exec,
 * and TecnicaDaMedicao then changes one of the rows it wrote for the length of a scope. Once a
 * report is laid out, fLinhasCelula finds the printed lines of one cell, and its result is what
 * fTopoLegendaAbaixo needs to look for a caption on the same page. The IDs are literals repeated
 * from statement to statement, so changing one means changing each row that refers to it.
 */
#pragma once
// The evaluation tables' fixture (the PPRA's annex I, the LTCAT's annex): a
// client with two maps. The full one (97101) has four environments (one
// finished, one without positions), positions with and without risks,
// risks of three groups with their lists (sources, propagation, contact,
// damages, EPI/EPC, measures), a risk outside the PPRA whose equipment is
// still listed, photos, an exposure group and equipment with a calibration
// history; the other (97102) has no equipment, no opinion and counts its
// head count from three active allocations.

#include "platform/report/ReportPage.h"
#include "support/ImageTestSupport.h"
#include "support/TestServer.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace tabelaavaliacao {

// A failing statement is a fatal test failure, but ASSERT_TRUE returns only from this function.
// The caller goes on with its next statement, so after a broken insert the first message is the
// one to read; later ones may just follow from it.
inline void exec(const QString& sql)
{
    QSqlQuery q(vemo::testing::TestServer::shared().database());
    ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
}

// String literals pick this overload, which decodes them as UTF-8 so that the accented names reach
// the database intact.
inline void exec(const char* sql)
{
    exec(QString::fromUtf8(sql));
}

// Writes both maps; the caller is logged in.
inline void pCriaMapas()
{
    // The two constants serve only the loop that writes the map headers. The literals 97101 and
    // 97102 in the other statements must be kept equal to them.
    constexpr int kMapa = 97101;
    constexpr int kMapaSemEquip = 97102;
    exec("INSERT INTO Pessoas (ID_Pessoa, Nome, Tipo_Pessoa, Nro_Docto, Cliente, Status) VALUES"
         " (971100, 'Siderúrgica Tabela Ltda', 1, '12345678000195', 1, 0)");
    exec("INSERT INTO Cli_AD (ID_Cliente, Ass_ProfTec, Logotipop) VALUES (971100, 0, 1)");
    const QByteArray assinatura = vemo::test::JpegBytes(150, 40);
    exec("INSERT INTO Pessoas (ID_Pessoa, Nome, Profissional, Status) VALUES (971400, 'Marta Higienista', 1, 0)");
    // The signature's JPEG bytes travel as hex digits inside the SQL text and the database's
    // decode turns them back to binary, so no byte of the image can disturb the quoting.
    exec(QStringLiteral("INSERT INTO Prof_Cfg (ID_Profissional, Assinatura, Img_Assinatura) VALUES"
                        " (971400, 0, decode('%1', 'hex'))")
             .arg(QString::fromLatin1(assinatura.toHex())));
    // All four environments are alike here. What sets them apart comes later: 971130 gets Status 2
    // in the map's own row, and 971140 gets no position.
    exec("INSERT INTO Cli_Lotacoes (ID_Lotacao, ID_Cliente, Tipo_Lotacao, localAmb, Descricao, codAmb, Status) VALUES"
         " (971110, 971100, 2, 1, 'Fundição', 'A01', 0), (971120, 971100, 2, 1, 'Almoxarifado', 'A02', 0),"
         " (971130, 971100, 2, 1, 'Galpão Desativado', 'A03', 0), (971140, 971100, 2, 1, 'Pátio', 'A04', 0)");
    exec("INSERT INTO Cli_Cargos (ID_Cargo, ID_Cliente, Descricao, Cod_Cargo, Status) VALUES"
         " (971111, 971100, 'Forneiro', 'C01', 0), (971112, 971100, 'Ajudante de Fundição', 'C02', 0),"
         " (971121, 971100, 'Almoxarife', 'C03', 0), (971131, 971100, 'Vigia', 'C04', 0)");
    exec("INSERT INTO GHE (ID_GHE, Descricao) VALUES (9701, 'GHE Fusão')");
    exec("INSERT INTO Coberturas (ID_Cobertura, Descricao) VALUES (9701, 'Telha metálica')");
    exec("INSERT INTO Pisos (ID_Piso, Descricao) VALUES (9701, 'Concreto')");
    exec("INSERT INTO CBO_Familia (Cod_Familia, Descr_Familia) VALUES ('9987', 'Conduzem fornos de fundição.')");
    // Code 998705 begins with the family code 9987 written just above, which is how the occupation
    // and the family's description belong together.
    exec("INSERT INTO CBO_Ocupacoes (ID_CBO, Cod_CBO, Nom_Ocup) VALUES (99870, '998705', 'Forneiro teste')");
    exec("INSERT INTO Riscos (ID_Risco, Descricao, Tipo_Risco) VALUES (9701, 'Físico T', 1), (9702, 'Químico T', 2),"
         " (9703, 'Biológico T', 3)");
    // Only 9713 has Tipo_Limite 1. Its measurement of 150 stays under its limit of 300, while the
    // noise of 9711 measures 92.5 against 85, so the two agents lie on opposite sides of their
    // limits.
    exec("INSERT INTO Agentes (ID_Agente, ID_Risco, Descricao, codFatRis, Tipo_Limite) VALUES"
         " (9711, 9701, 'Ruído contínuo T', '0201001', 0), (9712, 9702, 'Poeira mineral T', '0101001', 0),"
         " (9713, 9701, 'Iluminância T', '0299001', 1), (9714, 9703, 'Bactérias T', '0301001', 0),"
         " (9715, 9702, 'Fumos fora do PPRA T', '0101002', 0)");
    exec("INSERT INTO Uni_Medida (ID_UniMedida, Descricao) VALUES (9701, 'dB(A) T')");
    exec("INSERT INTO Tec_Utilizadas (ID_TecUtilizada, Descricao) VALUES (9701, 'Dosimetria T')");
    // The first equipment has every column filled; the second has neither dates nor remarks, for
    // the case where those are missing.
    exec("INSERT INTO Equipamentos (ID_Equipamento, Descricao, Fabricante, Modelo, Dta_Afericao, Dta_Validade, Obs)"
         " VALUES (9701, 'Decibelímetro T', 'Marca X', 'DX-1', '2023-06-01', '2024-05-31', 'Classe 2, com filtro A.'),"
         " (9702, 'Bomba de amostragem T', 'Marca Y', 'BA-2', NULL, NULL, NULL)");
    // This calibration is later than the equipment's own Dta_Afericao (2023-06-01) and falls
    // inside the map's period, so the printed date tells which of the two was read.
    exec("INSERT INTO Equip_Afericoes (ID_Equipamento, Dta_Afericao) VALUES (9701, '2024-03-10')");
    exec("INSERT INTO Fon_Geradoras (ID_FonGeradora, Descricao) VALUES (9701, 'Fonte A'), (9702, 'Fonte B'),"
         " (9703, 'Fonte C'), (9704, 'Fonte D'), (9705, 'Fonte E')");
    exec("INSERT INTO Mei_Propagacao (ID_MeiPropagacao, Descricao) VALUES (9701, 'Ar T')");
    exec("INSERT INTO Via_Penetracao (ID_ViaPenetracao, Descricao) VALUES (9701, 'Auditiva T')");
    exec("INSERT INTO Pos_DanSaude (ID_PosDanSaude, Descricao) VALUES (9701, 'Perda auditiva T')");
    exec("INSERT INTO EPI (ID_EPI, Nro_CA, Descricao_Abrev) VALUES (97001, '97001', 'Protetor auricular T'),"
         " (97002, '97002', 'Luva T')");
    exec("INSERT INTO EPC (ID_EPC, Descricao_Abrev) VALUES (9701, 'Enclausuramento T')");
    exec("INSERT INTO Med_Controle (ID_MedControle, Descricao) VALUES (9701, 'Sinalização T'),"
         " (9702, 'Rodízio de turnos T'), (9703, 'Manutenção preventiva T'), (9704, 'Medida fora T')");

    // The maps share client, period and responsible person. They differ in Tipo_QtdeFunc (0 for
    // 97101, 1 for 97102) and in whether there is a conclusion.
    for (int mapa : {kMapa, kMapaSemEquip}) {
        const bool completo = mapa == kMapa;
        exec(QStringLiteral("INSERT INTO Cli_MapRiscos (ID_MapRisco, ID_Cliente, ID_Local, ID_PrestPPRA,"
                            " ID_RespAmbPPP, Tipo_QtdeFunc, Dta_IniPPRA, Dta_FinPPRA) VALUES"
                            " (%1, 971100, 0, 1, 971400, %2, '2024-01-01', '2024-12-31')")
                 .arg(mapa)
                 .arg(completo ? 0 : 1));
        // The quotation marks are part of the argument, not of the statement, so that the second
        // map gets a real NULL instead of the text 'NULL'.
        exec(QStringLiteral("INSERT INTO Cli_MRAd (ID_MapRisco, Conc_PPRA) VALUES (%1, %2)")
                 .arg(mapa)
                 .arg(completo ? QStringLiteral("'Os riscos estão sob controle com as medidas propostas.'")
                               : QStringLiteral("NULL")));
    }
    // Both maps use environment 971110, so a query that forgets to filter by map mixes their rows.
    // Only 971110 in the first map has an exposure group.
    exec("INSERT INTO Cli_MRLotacoes (ID_MapRisco, ID_Lotacao, ID_GHE, Posicao, Status) VALUES"
         " (97101, 971110, 9701, 1, 0), (97101, 971120, NULL, 2, 0), (97101, 971130, NULL, 3, 2),"
         " (97101, 971140, NULL, 4, 0), (97102, 971110, NULL, 1, 0)");
    // Only one environment has this row; the others cover its absence. Among the four photo
    // columns Foto_02 alone holds 0, and it is also the only one with a caption.
    exec("INSERT INTO Cli_MRLotacoesAd (ID_MapRisco, ID_Lotacao, Area, PeDireito, ID_Cobertura, ID_Piso,"
         " Compl_Ambiente, Foto_01, Foto_02, Foto_03, Foto_04, Foto_Legenda02) VALUES"
         " (97101, 971110, 120.5, 6, 9701, 9701, 'Galpão com dois fornos de indução e exaustão local.',"
         " 1, 0, 1, 1, 'Forno 2')");
    // Rows with Tipo_Jornada 1 have shift values and no Jornada_Diaria, those with 0 the reverse.
    // The shift pair is 1200 and 3600 under Tipo_Reveza 0 but 12 and 36 under 1. The second map
    // stores 9 people although only three allocations are active, so a printed 9 shows that the
    // stored figure was used.
    exec("INSERT INTO Cli_MRCargos (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_CBO, Qtde_FuncLev, Tipo_Jornada,"
         " Jornada_Diaria, RegRevezaX, RegRevezaY, Tipo_Reveza, Tipo_AtivLev, Posicao, Status) VALUES"
         " (97101, 971110, 971111, 99870, 7, 1, NULL, 1200, 3600, 0, 0, 1, 0),"
         " (97101, 971110, 971112, 99870, 3, 0, 800, NULL, NULL, NULL, 1, 2, 0),"
         " (97101, 971120, 971121, NULL, 2, 1, NULL, 12, 36, 1, 0, 1, 0),"
         " (97101, 971130, 971131, NULL, 1, 0, 800, NULL, NULL, NULL, 0, 1, 0),"
         " (97102, 971110, 971111, NULL, 9, 0, 800, NULL, NULL, NULL, 0, 1, 0)");
    // Position 971112 has Tipo_AtivLev 1, so its text here must not be printed; the expected one
    // is the family's 'Conduzem fornos de fundição.'.
    exec("INSERT INTO Cli_MRCargosAd (ID_MapRisco, ID_Lotacao, ID_Cargo, Ativ_Lev) VALUES"
         " (97101, 971110, 971111, 'Opera o forno de indução e vaza o metal.'),"
         " (97101, 971110, 971112, 'Texto que não vale: a atividade é a do CBO.'),"
         " (97101, 971120, 971121, 'Recebe e guarda materiais.'), (97102, 971110, 971111, 'Opera o forno.')");
    // Agent 9711 has all its values and 9712 almost none, which covers both a full row and an
    // empty one. Position 971121 gets no risk at all, and the risk of 971131 sits in the finished
    // environment.
    exec("INSERT INTO Cli_MRRiscos (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento, ID_Risco,"
         " Nivel_Obtido1, ID_UniMedida, Limite_Tolerancia, Exposicao_Diaria, Exp_Frequencia, Exp_Intensidade,"
         " Grau_Risco, ID_Equipamento, ID_TecUtilizada, PPRA) VALUES"
         " (97101, 971110, 971111, 9711, 1, 9701, 92.5, 9701, 85, 800, 3, 3, 4, 9701, 9701, 0),"
         " (97101, 971110, 971111, 9712, 1, 9702, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0),"
         " (97101, 971110, 971111, 9715, 1, 9702, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 9702, NULL, 1),"
         " (97101, 971110, 971112, 9713, 1, 9701, 150, 9701, 300, NULL, 7, 1, 1, NULL, NULL, 0),"
         " (97101, 971110, 971112, 9714, 1, 9703, NULL, NULL, NULL, NULL, 2, 2, 2, NULL, NULL, 0),"
         " (97101, 971130, 971131, 9714, 1, 9703, NULL, NULL, NULL, NULL, 2, 2, 2, NULL, NULL, 0),"
         " (97102, 971110, 971111, 9714, 1, 9703, NULL, NULL, NULL, NULL, 1, 1, 1, NULL, NULL, 0)");
    // Each risk above has its complement row except 9715, the one with PPRA 1.
    exec("INSERT INTO Cli_MRRiscosAd (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento, Conc_PPRA)"
         " VALUES (97101, 971110, 971111, 9711, 1, 'Exposição acima do limite de tolerância.'),"
         " (97101, 971110, 971111, 9712, 1, NULL), (97101, 971110, 971112, 9713, 1, NULL),"
         " (97101, 971110, 971112, 9714, 1, NULL), (97101, 971130, 971131, 9714, 1, NULL),"
         " (97102, 971110, 971111, 9714, 1, NULL)");
    // The key of the noise risk, left open: each use adds the last value and the closing
    // parenthesis, giving for example (97101, 971110, 971111, 9711, 1, 9701).
    const char* const risco = "(97101, 971110, 971111, 9711, 1, ";
    // A single arg call replaces every %1. With no column list, the values must follow the table's
    // own column order. The noise gets five sources and the dust two, so lists of different
    // lengths stand side by side.
    exec(QStringLiteral("INSERT INTO Cli_MRFonGeradoras VALUES %1 9701), %1 9702), %1 9703), %1 9704), %1 9705),"
                        " (97101, 971110, 971111, 9712, 1, 9701), (97101, 971110, 971111, 9712, 1, 9702)")
             .arg(QLatin1String(risco)));
    exec(QStringLiteral("INSERT INTO Cli_MRMeiPropagacao VALUES %1 9701)").arg(QLatin1String(risco)));
    exec(QStringLiteral("INSERT INTO Cli_MRViaPenetracao VALUES %1 9701)").arg(QLatin1String(risco)));
    exec(QStringLiteral("INSERT INTO Cli_MRPosDanSaude VALUES %1 9701)").arg(QLatin1String(risco)));
    exec(QStringLiteral("INSERT INTO Cli_MREPI (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento,"
                        " ID_EPI, Eficaz) VALUES %1 97001, 0), %1 97002, 1)")
             .arg(QLatin1String(risco)));
    exec(QStringLiteral("INSERT INTO Cli_MREPC (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento,"
                        " ID_EPC, Eficaz) VALUES %1 9701, 0)")
             .arg(QLatin1String(risco)));
    // The zeros in the key show how far a measure reaches: MR_Nivel 2 names only the environment,
    // 3 also the position, and 4 the risk as well. 'Medida fora T' differs from the first row in
    // its ST of 1.
    exec("INSERT INTO Cli_MRMedControle (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento,"
         " ID_MedControle, MR_Nivel, ST) VALUES (97101, 971110, 0, 0, 0, 9701, 2, 0),"
         " (97101, 971110, 0, 0, 0, 9704, 2, 1), (97101, 971110, 971111, 0, 0, 9702, 3, 0),"
         " (97101, 971110, 971111, 9711, 1, 9703, 4, 0)");
    // The counted head count of the second map: three active allocations and an ended one.
    exec("INSERT INTO Pessoas (ID_Pessoa, Nome, Tipo_Pessoa, Funcionario, Status) SELECT 971500 + n,"
         " 'Funcionário ' || n, 0, 1, 0 FROM generate_series(1, 4) AS n");
    exec("INSERT INTO Cli_Funcionarios (ID_Cliente, ID_Funcionario, Nome_Funcionario, Cliente, Status, Vinculo)"
         " SELECT 971100, 971500 + n, 'Funcionário ' || n, 1, 0, 0 FROM generate_series(1, 4) AS n");
    // Admission and employee share the number 971500 + n, which lets the allocations below use one
    // expression for both.
    exec("INSERT INTO Func_Admissoes (ID_Admissao, ID_Cliente, ID_Funcionario, Dta_Admissao) SELECT 971500 + n,"
         " 971100, 971500 + n, '2020-01-01' FROM generate_series(1, 4) AS n");
    // For n from 1 to 3 the status is 0 and for n = 4 it is 1, hence a count of three for position
    // 971111.
    exec("INSERT INTO Func_Lotacoes (ID_Admissao, ID_Ocupacao, ID_Local, ID_Lotacao, ID_Cargo, ID_MapRisco,"
         " Dta_Inicio, Status) SELECT 971500 + n, 971500 + n, 0, 971110, 971111, 97102, '2020-01-01',"
         " CASE WHEN n = 4 THEN 1 ELSE 0 END FROM generate_series(1, 4) AS n");
}

// The map's measured noise takes this technique (its column holds 50) until
// the object goes.
struct TecnicaDaMedicao {
    // The text goes between SQL quotes as it is, so it must not contain a single quote. Without
    // the row from pCriaMapas the update matches nothing and still succeeds.
    explicit TecnicaDaMedicao(const QString& sDescricao)
    {
        exec(QStringLiteral("UPDATE Tec_Utilizadas SET Descricao = '%1' WHERE ID_TecUtilizada = 9701").arg(sDescricao));
    }
    // Restores the literal that pCriaMapas inserted, not a saved value: the two texts must stay
    // equal, and objects of this type should not be nested.
    ~TecnicaDaMedicao() { exec("UPDATE Tec_Utilizadas SET Descricao = 'Dosimetria T' WHERE ID_TecUtilizada = 9701"); }
};

// The lines a wrapped cell printed, on the first page that has them: the
// first cell's lines that are pieces of sTexto, one under the other in its
// column.
struct LinhasCelula {
    // Borrowed pointers into the pages given to fLinhasCelula; they hold only while that list
    // lives unchanged.
    QList<const vemo::PageItem*> linhas;
    // Stays null when no line was found.
    const vemo::ReportPage* pagina = nullptr;

    // Joining with one space gives back the original text as long as the cell was broken at its
    // spaces.
    QString texto() const
    {
        QStringList t;
        for (const vemo::PageItem* i : linhas)
            t << i->text;
        return t.join(u' ');
    }
};

// The first item whose text is a piece of sTexto fixes the column; each further line must start
// lower and overlap it sideways. Collecting stops once the joined length reaches that of sTexto:
// for "um dois três" (12), "um dois" and "três" give 7 + 1 + 4 = 12, so an equal text in the next
// row is not added.
inline LinhasCelula fLinhasCelula(const QList<vemo::ReportPage>& paginas, const QString& sNome, const QString& sTexto)
{
    LinhasCelula c;
    for (const vemo::ReportPage& p : paginas) {
        // Lines are taken in the order ItemsOf gives them; one that comes after a lower line is
        // passed over.
        for (const vemo::PageItem* i : p.ItemsOf(sNome))
            if (!i->text.isEmpty() && sTexto.contains(i->text) && c.texto().size() < sTexto.size()
                && (c.linhas.isEmpty()
                    || (i->rect.top() > c.linhas.last()->rect.top() && i->rect.left() < c.linhas.first()->rect.right()
                        && i->rect.right() > c.linhas.first()->rect.left())))
                c.linhas << i;
        // The search ends at the first page with a match, so for a cell that continues on the next
        // page only the first part is returned.
        if (!c.linhas.isEmpty()) {
            c.pagina = &p;
            break;
        }
    }
    return c;
}

// The top of the first caption sLegenda printed below the cell's last line.
inline double fTopoLegendaAbaixo(const LinhasCelula& c, const QString& sLegenda)
{
    // Also the result when the page has no such caption, so callers can compare it as a position
    // far below everything. The cell must have been found, because its page and first line are
    // used unchecked.
    double topo = 1e9;
    for (const vemo::PageItem& i : c.pagina->items)
        if (i.text == sLegenda && i.rect.top() > c.linhas.first()->rect.top())
            topo = std::min(topo, i.rect.top());
    return topo;
}

} // namespace tabelaavaliacao
