/*
 * Gives the visual acuity form its fixed tables, enabling rules, labels and query text as
 * functions that keep no changing state. The check box table and the new row's values are tied
 * together: a default only means ticked or cleared through the marcado and desmarcado values of
 * its column.
 */
#include "UAtendAcVisualRegras.h"

#include "core/rules/UAcuidadeVisual.h"

namespace vemo::clinic {

const QList<MarcaAcVisual>& fMarcasAcVisual()
{
    // The two polarities must agree with fPadraoAcVisual: Oculos starts at 1 and Rec_Verde at 0,
    // yet both boxes start cleared, while TesteCores at 0 starts ticked.
    static const QList<MarcaAcVisual> l = {
        {"Oculos", "DBCkbOculos", "Usar Óculos com Graus?", "0", "1"},
        {"Lente", "DBCkbLente", "Usa Lente Corretiva?", "0", "1"},
        {"TesteCorrecao", "DBCkbTesteCorrecao", "Teste com Correção?", "0", "1"},
        {"Teste_Perto", "DBCkbTeste_Perto", "Realizar Teste de Perto", "0", "1"},
        {"TesteCores", "DBCkbTesteCores", "Realizou Teste de Cores?", "0", "1"},
        {"Rec_Verde", "DBCkbRec_Verde", "Verde", "1", "0"},
        {"Rec_Amarelo", "DBCkbRec_Amarelo", "Amarelo", "1", "0"},
        {"Rec_Vermelho", "DBCkbRec_Vermelho", "Vermelho", "1", "0"},
        {"Rec_Azul", "DBCkbRec_Azul", "Azul", "1", "0"},
    };
    return l;
}

QList<QPair<const char*, QVariant>> fPadraoAcVisual()
{
    return {{"Oculos", 1},         {"Lente", 1},         {"TesteCorrecao", 1}, {"Teste_Perto", 1},
            {"ACOD_Longe", 0.1},   {"ACOE_Longe", 0.1},  {"ACOD_Perto", 0.1},  {"ACOE_Perto", 0.1},
            {"TesteCores", 0},     {"ResultCores", 0},   {"Rec_Verde", 0},     {"Rec_Amarelo", 0},
            {"Rec_Vermelho", 0},   {"Rec_Azul", 0},      {"Status", 0}};
}

HabAcVisual fHabilitaAcVisual(bool bEditavel, bool bTestePerto, bool bTesteCores)
{
    // bEditavel gates all three, so a read-only form enables nothing even when both tests are
    // ticked.
    return {bEditavel, bEditavel && bTestePerto, bEditavel && bTesteCores};
}

QString fRotuloAcuidade(bool bOlhoDireito, const QVariant& Valor)
{
    return (bOlhoDireito ? QStringLiteral("OD: ") : QStringLiteral("OE: ")) + fTextoAcuidade(Valor);
}

QString fSQLExReferencial()
{
    // LIMIT 1 is enough because only the existence of a row matters.
    return QStringLiteral("SELECT A.ID_Funcionario FROM Atendimentos A"
                          " INNER JOIN Atend_AcVisual AV ON AV.ID_Atendimento = A.ID_Atendimento"
                          " WHERE AV.ID_Exame = :ID_Exame AND A.ID_Cliente = :ID_Cliente"
                          " AND A.ID_Funcionario = :ID_Funcionario LIMIT 1");
}

QString fParametrosFichaAcuidade(const QString& sID_Empresa, const QString& sID_Atendimento, bool bSemResultado)
{
    // The parts are positional and the last one also ends in a semicolon: company 3, attendance
    // 120 with results gives "3;120;0;".
    return sID_Empresa + u';' + sID_Atendimento + (bSemResultado ? QStringLiteral(";1;") : QStringLiteral(";0;"));
}

} // namespace vemo::clinic
