#pragma once
// The action plans of a risk map, four documents of one design: the
// PPRA's table II (rpt_ppra_annex2, TQRFrm_PPRAAnexoII), its addendum
// version (rpt_ppra_addendum_annex2, TQRFrm_PPRAAdendoAnexoII), the PCMSO's
// health actions (rpt_pcmso_annex3, TQRFrm_PCMSOAnexoIII) and their addendum
// version (rpt_pcmso_addendum_annex3, TQRFrm_PCMSOAdendoAnexoIII). One block
// per control measure of the map: the measure, the place it applies to, its
// methodology, the twelve months of the programme with the planned, done or
// rescheduled marks of its priority, and its execution date. Parameter
// string: ID_MapRisco; (the addendum versions: ID_MapRisco;ID_Adendo;).
// Each package registers its own class (UQR_<document>.cpp).

#include "UPlanoAcaoRegras.h"

#include "packages/support/UQR_Documento.h"

#include <QList>

namespace vemo {
class Band;
class ClientDataSet;
class GroupBand;
class Report;
class ReportImage;
class ReportLabel;
namespace dlv {
class TQRDLV_Memo;
}
} // namespace vemo

namespace vemo::packs {

class TQRFrm_PlanoAcao : public TQRFrm_Documento {
    Q_OBJECT
public:
    explicit TQRFrm_PlanoAcao(PlanoAcao Plano);

    const MembroPlanoAcao& Membro() const { return m_membro; }

    Report* QuickRep1;
    ClientDataSet* CdsAnexo;
    ClientDataSet* CdsEmpresa;
    ClientDataSet* CdsCliente;
    ClientDataSet* CdsProfResp;

    ReportImage* imgLogoEmp1;
    ReportImage* imgLogoCli1;
    ReportImage* ImgAssinatura_MedResponsavel;
    ReportLabel* QRLbNome_Cliente;
    ReportLabel* QRLbAdendo = nullptr;
    ReportLabel* QRLbPeriodo;
    ReportLabel* QRLbEmpresaEndereco;
    ReportLabel* QRLbEmpresaTelefone;
    ReportLabel* QRLbDtaExecucao;
    QList<ReportLabel*> QRLbMes, QRLbAcaoMes;
    GroupBand* QRGroupAcoes;
    Band* ChildBand1;
    Band* ChildBand2;
    dlv::TQRDLV_Memo* QRMemoAcoes;
    dlv::TQRDLV_Memo* QRMemoLocal;
    dlv::TQRDLV_Memo* QRMemoMetodologia;

private:
    void pCriaRelatorio();
    void QuickRep1BeforePrint();
    void pCarrega();
    void QRGroupAcoesBeforePrint();
    void ChildBand1BeforePrint();
    void pCresce(dlv::TQRDLV_Memo* Memo, Band* Banda, double dBanda, double dMemo);

    const MembroPlanoAcao& m_membro;
};

class TQRFrm_PPRAAnexoII : public TQRFrm_PlanoAcao {
    Q_OBJECT
public:
    TQRFrm_PPRAAnexoII() : TQRFrm_PlanoAcao(PlanoAcao::PPRA) {}
};

class TQRFrm_PPRAAdendoAnexoII : public TQRFrm_PlanoAcao {
    Q_OBJECT
public:
    TQRFrm_PPRAAdendoAnexoII() : TQRFrm_PlanoAcao(PlanoAcao::PPRAAdendo) {}
};

class TQRFrm_PCMSOAnexoIII : public TQRFrm_PlanoAcao {
    Q_OBJECT
public:
    TQRFrm_PCMSOAnexoIII() : TQRFrm_PlanoAcao(PlanoAcao::PCMSO) {}
};

class TQRFrm_PCMSOAdendoAnexoIII : public TQRFrm_PlanoAcao {
    Q_OBJECT
public:
    TQRFrm_PCMSOAdendoAnexoIII() : TQRFrm_PlanoAcao(PlanoAcao::PCMSOAdendo) {}
};

} // namespace vemo::packs
