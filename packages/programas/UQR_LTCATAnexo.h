#pragma once
// rpt_ltcat_annex: the LTCAT's evaluation table ("LTCAT - TABELA"): for
// every work environment of the map (not finished, kept by the surveys), its
// exposure group, area and construction, conclusion, complement, photos and
// control measures; every position in it with its CBO and GFIP exposure
// code, activity, working time and head count, conclusion, photos and
// measures; every agent of the position that the LTCAT takes with its
// levels, frequency, exposure type and degree, the insalubrity, danger and
// special retirement findings, its legal framings (a sub-detail, one block
// per framing), then its lists (sources, propagation, contact, damages,
// EPI, EPC, measures) and its conclusion; the map's general conclusion; and
// a second report with the measuring equipment, when the map used any.
// Parameter string: ID_Cliente;ID_MapRisco;. A load that fails shows
// "Ocorreu um erro ao gerar o relatório." and the table prints with what
// was loaded.

#include "ULTCATRegras.h"
#include "UTabelaAvaliacao.h"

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
class ReportRichText;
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
    Report* QuickRepEquipUtilizados;
    ClientDataSet* CdsLTCAT;
    ClientDataSet* CdsAnexoLTCAT;
    ClientDataSet* CdsLotacoesAD;
    ClientDataSet* CdsLotacoes_MedControle;
    ClientDataSet* CdsCargosAD;
    ClientDataSet* CdsCargos_MedControle;
    ClientDataSet* CdsEquipUtilizados;
    ClientDataSet* CdsRiscosEnqLegal;
    ClientDataSet* CdsProfResp;
    ClientDataSet* CdsEmpresa;
    ClientDataSet* CdsCliente;
    ClientDataSet* CdsTmp;

private:
    void pCriaRelatorio();
    void pCriaAmbiente();
    void pCriaCargo();
    void pCriaRisco();
    void pCriaEquipamentos();
    // The page header ("LTCAT - TABELA", the client, the page number) and
    // footer of one of the two reports.
    void pCriaCabecalhoRodape(Report* r, const QString& sSufixo);
    ReportLabel* fValor(Band* b, const QString& sNome, double x, double y, double w, double h = 14);
    dlv::TQRDLV_Memo* fMemo(Band* b, const QString& sNome);
    void pTexto(const QString& sNome, const QString& sTexto);
    // AumentarTamanhoDaBanda: the memo and its band sized to the memo's text.
    void AumentarTamanhoDaBanda(dlv::TQRDLV_Memo* Memo, Band* Banda, double dMemo, double dBanda);

    void QRCompositeReport1AddReports(CompositeReport& c);
    void pCarrega();
    void QRGroupLotacaoBeforePrint();
    bool QRGroupCargoBeforePrint();
    bool QRGroupRiscoBeforePrint();
    void DetailBand1BeforePrint();
    void SubDetailBandRisco_EnqLegalBeforePrint();

    // The row of a detail dataset that matches the current row's first
    // iChaves key columns (map, environment, position); false without one.
    bool fPosicionaDetalhe(ClientDataSet* Cds, const IndiceLinhas& Indice, int iChaves);
    QVariantList fChave(int iChaves) const;

    QHash<QString, ReportLabel*> m_rotulos;
    QHash<QString, dlv::TQRDLV_Memo*> m_memos;
    ReportImage* m_logoPrestador[2] = {};
    ReportImage* m_logoCliente[2] = {};
    ReportImage* m_assinatura[2] = {};
    GroupBand* QRGroupLotacao = nullptr;
    Band* ChildBandGHE = nullptr;
    Band* ChildBandAreaAproximada = nullptr;
    Band* ChildBandDescricaoAmbiente = nullptr;
    Band* ChildBandConc_AmbienteTrabalho = nullptr;
    Band* ChildBandConc_AmbienteTrabalhoTexto = nullptr;
    Band* ChildBandLotacao_Compl = nullptr;
    Band* ChildBandLotacao_ComplTexto = nullptr;
    Band* ChildBandLotacao_Fotos = nullptr;
    Band* ChildBandLotacao_Fotos2 = nullptr;
    GroupBand* QRGroupCargo = nullptr;
    Band* ChildBandGHECargo = nullptr;
    Band* ChildBandCargo_AtividadeTexto = nullptr;
    Band* ChildBandCargo_DescricaoAtividade = nullptr;
    Band* ChildBandCargo_DescricaoAtividadeTexto = nullptr;
    ReportRichText* QRRichConc_Cargo = nullptr;
    Band* ChildBandCargo_Fotos = nullptr;
    Band* ChildBandCargo_Fotos2 = nullptr;
    GroupBand* QRGroupRisco = nullptr;
    Band* ChildBandRisco_Niveis = nullptr;
    // The risk's evaluation grid: three rows of captions over values, each
    // row of values as tall as its longest text needs.
    QList<LinhaCelulas> m_linhasNiveis;
    SubDetailBand* SubDetailBandRisco_EnqLegal = nullptr;
    Band* QRChildBandRisco_EnqLegal = nullptr;
    Band* ChildBandDetalhamento_EnqLegal = nullptr;
    Band* QRBandRisco_Footer = nullptr;
    BandasEquipamento m_equipamento;
    ListaTabela m_medLotacao, m_medCargo;
    ListasRisco m_listas;
    IndiceLinhas m_ixLotacoesAD, m_ixLotacoesMed, m_ixCargosAD, m_ixCargosMed;
    QString m_endereco, m_contato;
};

} // namespace vemo::packs
