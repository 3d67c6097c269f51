#pragma once
// rpt_ppp: the Perfil Profissiográfico Previdenciário (PPP) of one admission
// of an employee, laid out as the official form: administrative data, the
// registered CATs (two a row), the work environments and positions over
// time, the activities, the exposures to risk factors with their protective
// equipment, the EPI check-list of each occupation, the environmental
// responsibles, the exam results, the biological responsibles, the legal
// representative and the observations.
//
// Parameter string: ID_Cliente;ID_Funcionario;ID_Admissao;source; and the
// final exposure date (dd/MM/yyyy;) when the user gave one; the source of
// the activity texts is 0 (surveyed for the occupation) or 1 (the CBO's).
// Every value is bound to the statements. The data load once (the first
// pass of the launcher's mode 2); a load that fails shows "Ocorreu um erro
// ao gerar o relatório." and the report prints with what was loaded.

#include "packages/support/UQR_Documento.h"

#include <QDate>
#include <QString>

namespace vemo {
class Band;
class ClientDataSet;
class Report;
class ReportLabel;
class ReportMemo;
class ReportShape;
class SubDetailBand;
} // namespace vemo

namespace vemo::packs {

class TQRFrm_PPP : public TQRFrm_Documento {
    Q_OBJECT
public:
    TQRFrm_PPP();

    Report* QuickRep1;

    ClientDataSet* CdsPPP;
    ClientDataSet* CdsLotacoes;
    ClientDataSet* CdsCATAux;
    ClientDataSet* CdsCAT;
    ClientDataSet* CdsProfissiografia;
    ClientDataSet* CdsRiscos;
    ClientDataSet* CdsCheckList;
    ClientDataSet* CdsRespAmbiental;
    ClientDataSet* CdsExames;
    ClientDataSet* CdsRespBiologico;
    ClientDataSet* CdsRepresentante;

    Band* DetailBdFunciona;
    SubDetailBand* QRSubDetCAT;
    SubDetailBand* QRSubDetLotacoes;
    SubDetailBand* QRSubDetProfissio;
    SubDetailBand* QRSubDetRiscos;
    SubDetailBand* QRSubDetCHKLISTEPI;
    SubDetailBand* QRSubDetCliEngen;
    SubDetailBand* QRSubDetExameAso;
    SubDetailBand* QRSubDetCliMedRe;
    Band* SummaryBand1;

    // The CAT rows, two reports a row, from CdsCATAux.
    void pAdicionaCAT();

protected:
    void FormClose() override;

private:
    void CriaCabecalho();
    void CriaDadosAdministrativos();
    void CriaSubDetalhes();
    void CriaResumo();

    void QuickRep1BeforePrint(Report& r);
    void pCarregaPPP();
    void DetailBdFuncionaBeforePrint();
    void QRSubDetCATBeforePrint();
    void QRSubDetLotacoesBeforePrint();
    void QRSubDetProfissioBeforePrint();
    void QRSubDetRiscosBeforePrint();
    void pAlturaLinhaRisco(double dAlturaMm);
    void QRSubDetCHKLISTEPIBeforePrint();
    void QRSubDetCliEngenBeforePrint();
    void QRSubDetExameAsoBeforePrint();
    void QRSubDetCliMedReBeforePrint();
    void SummaryBand1BeforePrint();

    ReportLabel* Rotulo(const char* sNome) const;
    void pTexto(const char* sNome, const QString& sTexto) const;
    // An empty sub-detail prints one blank row: its labels and memo emptied.
    bool fLinhaEmBranco(ClientDataSet* Cds, std::initializer_list<const char*> rotulos,
                        ReportMemo* memo = nullptr) const;

    ReportShape* QRShape78;
    ReportMemo* QRMemoObs;
    ReportMemo* QRMemoAtividade;
    ReportMemo* QRMemoExame;
    ReportShape* m_regrasRisco[7];
};

} // namespace vemo::packs
