#pragma once
// The code values of a map's working tables (the texts the editors show for
// the stored numbers) and the values a new risk or a new exam starts with.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace vemo::riskmaps {

// A survey as the lists show it: "Inicial" for 0, else "Adendo 0" + number.
QString fTextoLevantamento(int iID_AdendoSeq);

// Lists by stored value (index = value unless said).
QStringList fItensEstadoPrograma();   // Status_PPRA, _LTCAT, _PCMSO: "Não Iniciado", "Em Andamento", "Finalizado"
QStringList fItensStatusAmbiente();   // environments, positions: "Ativo", "Reativado", "Desativado", "Em Andamento"
QStringList fItensStatusRisco();      // risks, exams: "Ativo", "Finalizado", "Em Andamento"
QStringList fItensExpFrequencia();    // "NA - Não Aplicável", "Eventual", "Intermitente", "Permanente"
QStringList fItensExpIntensidade();   // "NA - Não Aplicável", "Baixa", "Média", "Alta"
QStringList fItensGrauRisco();        // "NA - Não Aplicável", "Baixo", "Médio", "Alto", "Iminente"
QStringList fItensIdentificado();     // Insalubre, Periculoso, indAposentEsp: "Não Identificado", "Sim", "Não"
QStringList fItensInsalubrePct();     // value 1..10
QStringList fItensPericulosoPct();    // value 1..2
QStringList fItensUtilizacaoEP();     // utilizEPI, utilizEPC: "Não Aplicável", "Não utilizado", "Utilizado"
QStringList fItensTipoAvaliacao();    // tpAval, value 1..2: "Quantitativa", "Qualitativa"
// Consideracao of an evaluation point: by the agent's limit kind (0 a
// maximum, other values a minimum requirement).
QStringList fItensConsideracao(int iTipo_Limite);
QStringList fItensPrioridade();       // Prioridade_ST / _SO: 0 .. 13
QStringList fItensSituacao();         // Situacao_ST / _SO
QStringList fItensNivelMedida();      // MR_Nivel, value 1..4
QStringList fItensTipoJornada();
QStringList fItensTipoReveza();
QStringList fItensChecklistEPI();     // ChkListnEPI: "Não Aplicável", "Sim", "Não"
QStringList fItensTipoLimIdade();     // "Até", "a Partir"
QStringList fItensExigencia();        // "Obrigatório", "Sugerido"
// The GFIP exposure code: 0 blank, 1..8 "01".."08", 99 not applicable.
QString fTextoGFIP(int iGFIP);
// The text of a value in a list whose first item is value iPrimeiro; empty
// when outside it.
QString fTextoItem(const QStringList& Itens, const QVariant& vValor, int iPrimeiro = 0);

// What a new risk row starts with, as the elaboration editor adds it from
// the picker.
struct AgenteEscolhido {
    int ID_Risco = 0;
    int ID_Agente = 0;
    QVariant Limite_Tolerancia; // the agent's, null when it has none
    QVariant ID_UniMedida;
    int PPRA = 0, LTCAT = 1, PCMSO = 0, ASO = 0, PPP = 1, S2240 = 1;
};
QList<QPair<QString, QVariant>> fPadroesNovoRisco(const AgenteEscolhido& Agente, int iLevantamento, bool bLTCAT,
                                                  int iID_Usu_Cad);
// What a new exam row of a position starts with (Obrig_Dem and
// ObrigDem_Exame: the product's).
QList<QPair<QString, QVariant>> fPadroesNovoExame(const QVariant& vObrig_Dem, const QVariant& vObrigDem_Exame);

} // namespace vemo::riskmaps
