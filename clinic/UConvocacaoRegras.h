#pragma once
// The convocation for periodic exams without a screen: the statement that
// lists the exams falling due (the due rules live in it, on the server), the
// same rules as plain functions (held against the statement by a server
// test), the counters, and the employee list of the manual selection with
// its ticks copied to the employee's rows.

#include <QDate>
#include <QString>
#include <QVariantMap>

#include "core/rules/UPeriodicidadeExames.h"

#include <optional>

namespace vemo {
class ClientDataSet;

// What the user chose before "Convocar Funcionários".
struct FiltrosConvocacao {
    int iCliente = 0;             // 0: every company
    int iLocal = -1;              // the chosen site (0 the company's own); -1 none chosen
    QDate dtAte;                  // "Convocar Até"
    bool bUltimoNoLocal = true;   // "Estabelecimento Selecionado" (only with a site chosen)
    bool bSoClinicos = false;     // "Só os Exames Clínicos"
    bool bSemRetorno = false;     // setting RetTrabConvoca = 1: return to work is no last exam
    int iUsuarioEmpresas = 0;     // > 0: only the companies of this user's Usu_Empresas (client-company installation)
};

// The statement of the exams due and its bound values (:Dta_Ate, :ID_Cliente,
// :ID_Local, :ID_Usuario as the filters need them). "Today" is the database's.
// The rows come by site and employee's name; the texts of an employee's
// occupation come on one row of it, the others marked Repete = 1
// (pCopiaConvocacao puts them back).
QString fSQLConvocacao(const FiltrosConvocacao& F);
QVariantMap fValoresConvocacao(const FiltrosConvocacao& F);
// Appends the statement's rows (CdsTemp) to the convocation's rows: the
// fields they share, the occupation's texts of a row marked Repete taken
// from the row of its employee, company, site, environment and position
// that carries them; indOcupacao 0.
void pCopiaConvocacao(ClientDataSet& CdsTemp, ClientDataSet& CdsConvocacao);
// The employees of the chosen companies without any occupation record.
QString fSQLConvocacaoSemLotacao(const FiltrosConvocacao& F);

// The window's own lists: the companies of a client company's user (bound
// :ID_Usuario), "Todos" first; the company's own site (:ID_Cliente, :Nome);
// the company's own site and its active sites (:ID_Cliente, :Nome); the
// doctors.
QString fSQLEmpresasUsuarioConvocacao();
QString fSQLSedeConvocacao();
QString fSQLEstabelecimentosConvocacao();
QString fSQLMedicosConvocacao();

// What the price of a convocation row is chosen from (NULL columns empty).
struct PrecoConvocacao {
    int iExame = 0;
    std::optional<int> Cobr_ServMed, Cobr_ExMedPer, Cob_ExComplPer, CCEC_Cob_ExComplPer;
    std::optional<double> Vlr_ExMedPer, Vlr_ServMed, Vlr_ExComplPer, Vlr_TabCliente, Vlr_Tab1;
    // The contract's sale value of a complementary exam (its exam row's
    // Vlr_Venda), taken when the periodic value is not set.
    std::optional<double> Vlr_VendaContrato;
};
std::optional<double> fValorExameConvocacao(const PrecoConvocacao& P);

// The form's six counters and two sums.
struct ContagemConvocacao {
    int iMasculinos = 0, iFemininos = 0, iFuncionarios = 0;
    int iClinicos = 0, iComplementares = 0, iExames = 0;
    double vlrClinicos = 0, vlrComplementares = 0;
    bool bAudiometria = false, bAcuidade = false;
};
// Over the convocation rows (the employees without occupation included):
// an employee counts once per company and site; a row without occupation
// counts as a clinical exam without value.
ContagemConvocacao fContaConvocacao(ClientDataSet& CdsConvocacao);

// Appends the employees without occupation (rows of the second statement)
// to the convocation rows: their site 0, the company as site, Status 2.
void pIncluiSemLotacao(ClientDataSet& CdsSemLotacao, ClientDataSet& CdsConvocacao);

// The selection's employee list: its fields, and one row per employee,
// company and site of the convocation; answers the number of rows.
void pDefineCamposFuncionariosConv(ClientDataSet& CdsFuncionarios);
int fMontaFuncionariosConv(ClientDataSet& CdsConvocacao, ClientDataSet& CdsFuncionarios);
// Copies a tick (Selecao 0 ticked, 1 cleared) of the list's current employee
// into its convocation rows and its row without occupation (when open).
void pCopiaSelecao(ClientDataSet& CdsFuncionarios, ClientDataSet& CdsConvocacao, ClientDataSet* CdsSemLotacao);
// Toggles the current employee; answers the new selected count.
int fAlternaSelecao(ClientDataSet& CdsFuncionarios, ClientDataSet& CdsConvocacao, ClientDataSet* CdsSemLotacao,
                    int iSelecionados);
// Ticks (iSelecao 0) or clears (1) every employee; answers the selected count.
int fMarcaTodos(int iSelecao, ClientDataSet& CdsFuncionarios, ClientDataSet& CdsConvocacao,
                ClientDataSet* CdsSemLotacao);
// "Total de Funcionários: 0000012".
QString fTextoTotalSelecao(int iSelecionados);

// The due status of a row of the lists and its colour name: "Não Realizado"
// (red) with an empty last or next date, "Atrasado" (red) after the next
// date, "A Vencer" (green) before it, "Vencendo" (blue) on it.
struct StatusConvocacao {
    QString sTexto;
    const char* cor = nullptr; // "red", "green", "blue"
};
StatusConvocacao fStatusConvocacao(const QDate& dtUltimo, const QDate& dtProximo, const QDate& dtHoje);

} // namespace vemo
