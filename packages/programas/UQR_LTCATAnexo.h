#pragma once
// rpt_ltcat_annex: the LTCAT's evaluation table ("LTCAT - TABELA"): for
// every work environment of the map (not finished, kept by the surveys),
// its conclusion and complement; every position in it with its GFIP
// exposure code, activity and conclusion; every agent of the position that
// the LTCAT takes with its tolerance limit, the insalubrity, danger and
// special retirement findings, its legal framings (a sub-detail, one block
// per framing) and its conclusion; and the map's general conclusion.
// Parameter string: ID_Cliente;ID_MapRisco;. A load that fails shows
// "Ocorreu um erro ao gerar o relatório." and the table prints with what
// was loaded.

#include "ULTCATRegras.h"

#include "packages/support/UQR_Documento.h"

#include <QHash>

namespace vemo {
class Band;
class ClientDataSet;
class CompositeReport;
class GroupBand;
class Report;
class ReportImage;
class ReportLabel;
class SubDetailBand;
namespace dlv {
class TQRDLV_Memo;
}
} // namespace vemo

namespace vemo::packs {

class TQRFrm_LTCATAnexo : public TQRFrm_Documento {
    Q_OBJECT
public:
    TQRFrm_LTCATAnexo();

    CompositeReport* QRCompositeReport1;
    Report* QuickRep1;
    ClientDataSet* CdsLTCAT;
    ClientDataSet* CdsAnexoLTCAT;
    ClientDataSet* CdsRiscosEnqLegal;
    ClientDataSet* CdsProfResp;
    ClientDataSet* CdsEmpresa;
    ClientDataSet* CdsCliente;

private:
    void pCriaRelatorio();
    ReportLabel* fValor(Band* b, const QString& sNome, double x, double y, double w, double h = 14);
    dlv::TQRDLV_Memo* fMemo(Band* b, const QString& sNome);
    void pTexto(const QString& sNome, const QString& sTexto);
    // AumentarTamanhoDaBanda: the memo and its band sized to the memo's text.
    void AumentarTamanhoDaBanda(dlv::TQRDLV_Memo* Memo, Band* Banda, double dMemo, double dBanda);

    void QRCompositeReport1AddReports(CompositeReport& c);
    void pCarrega();
    void QRGroupLotacaoBeforePrint();
    void QRGroupCargoBeforePrint();
    void QRGroupRiscoBeforePrint();
    void DetailBand1BeforePrint();
    void SubDetailBandRisco_EnqLegalBeforePrint();

    QHash<QString, ReportLabel*> m_rotulos;
    QHash<QString, dlv::TQRDLV_Memo*> m_memos;
    ReportImage* m_logoPrestador = nullptr;
    ReportImage* m_logoCliente = nullptr;
    ReportImage* m_assinatura = nullptr;
    GroupBand* QRGroupLotacao = nullptr;
    GroupBand* QRGroupCargo = nullptr;
    GroupBand* QRGroupRisco = nullptr;
    Band* ChildBandConc_AmbienteTrabalho = nullptr;
    Band* ChildBandConc_AmbienteTrabalhoTexto = nullptr;
    Band* ChildBandLotacao_ComplTexto = nullptr;
    Band* ChildBandCargo_AtividadeTexto = nullptr;
    Band* ChildBandCargo_DescricaoAtividade = nullptr;
    Band* ChildBandCargo_DescricaoAtividadeTexto = nullptr;
    Band* ChildBandRisco_Niveis = nullptr;
    SubDetailBand* SubDetailBandRisco_EnqLegal = nullptr;
    Band* QRChildBandRisco_EnqLegal = nullptr;
    Band* ChildBandDetalhamento_EnqLegal = nullptr;
    Band* QRBandRisco_Footer = nullptr;
    QString m_endereco, m_contato;
};

} // namespace vemo::packs
