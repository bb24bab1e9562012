! Reads the records of a panel-code input file that surround its patches
! with namelist input, the way the panel code takes them, and prints what
! it read. Usage:
!   input_reader FILE
! Output, one record a line, integers as I0 and reals as ES:
!   GROUP value value ...
!   WAKENAME text
! The patches between the header and the wake records are passed over
! (the patch reader checks them). A file the reader cannot take ends the
! output with "ERROR what" and the exit status 1.
program input_reader
  implicit none
  character(len=1024) :: path, line, msg
  integer :: u, ios
  integer :: lstinp, lstout, lstfrq, lenrun, lpltyp, lstgeo, lstnab, lstwak, lstcpv, maxit, ntstps
  real(8) :: solres, dtstep, rsym, rgpr, rff, rcores, rcorew, vinf, vsound
  real(8) :: aldeg, yawdeg, phidot, thedot, psidot, phimax, themax, psimax, wrx, wry, wrz
  real(8) :: dxmax, dymax, dzmax, wtx, wty, wtz, cbar, sref, sspan, rmpx, rmpy, rmpz
  integer :: norset, nbchge, nczone, nczpch, nnrot, npexc
  real(8) :: czdub, vref, cpwarn
  integer :: norpch, norf, norl, nocf, nocl, nrotpch, nrotrf, nrotrl, nrotcf, nrotcl, nexclpch
  real(8) :: vnorm, angle, vx, vy, vz
  integer :: kpan, kside, newnab, newsid, nblit, nodea, nodec
  real(8) :: asemx, asemy, asemz, ascal, athet, apxx, apyy, apzz, ahxx, ahyy, ahzz
  real(8) :: compx, compy, compz, cscal, cthet, cpxx, cpyy, cpzz, chxx, chyy, chzz
  integer :: idwak, iflxw, itrftz, intrw, kwpach, kwside, kwline, kwpan1, kwpan2, nodew, initial
  real(8) :: stx, sty, stz, scale, alf, theta
  integer :: inmode, tnods, tnps, tints, nonsl, kpsl, nslbl, nvolr, nvolc, nstlin
  real(8) :: rn, visc
  namelist /binp2/ lstinp, lstout, lstfrq, lenrun, lpltyp
  namelist /binp3/ lstgeo, lstnab, lstwak, lstcpv
  namelist /binp4/ maxit, solres
  namelist /binp5/ ntstps, dtstep
  namelist /binp6/ rsym, rgpr, rff, rcores, rcorew
  namelist /binp7/ vinf, vsound
  namelist /binp8/ aldeg, yawdeg, phidot, thedot, psidot
  namelist /binp8a/ phimax, themax, psimax, wrx, wry, wrz
  namelist /binp8b/ dxmax, dymax, dzmax, wtx, wty, wtz
  namelist /binp9/ cbar, sref, sspan, rmpx, rmpy, rmpz
  namelist /binp10/ norset, nbchge, nczone, nczpch, czdub, vref, nnrot, npexc, cpwarn
  namelist /binp11/ norpch, norf, norl, nocf, nocl, vnorm
  namelist /binp11a/ nrotpch, nrotrf, nrotrl, nrotcf, nrotcl, angle, vx, vy, vz
  namelist /binp11b/ nexclpch
  namelist /binp12/ kpan, kside, newnab, newsid
  namelist /binp13/ nblit
  namelist /asem1/ asemx, asemy, asemz, ascal, athet, nodea
  namelist /asem2/ apxx, apyy, apzz, ahxx, ahyy, ahzz
  namelist /comp1/ compx, compy, compz, cscal, cthet, nodec
  namelist /comp2/ cpxx, cpyy, cpzz, chxx, chyy, chzz
  namelist /wake1/ idwak, iflxw, itrftz, intrw
  namelist /wake2/ kwpach, kwside, kwline, kwpan1, kwpan2, nodew, initial
  namelist /sect1/ stx, sty, stz, scale, alf, theta, inmode, tnods, tnps, tints
  namelist /onstrm/ nonsl, kpsl
  namelist /blparam/ rn, visc, nslbl
  namelist /vs1/ nvolr, nvolc
  namelist /slin1/ nstlin

  if (command_argument_count() < 1) call fail('usage: input_reader FILE')
  call get_command_argument(1, path)
  open (newunit=u, file=trim(path), status='old', action='read', iostat=ios)
  if (ios /= 0) call fail('cannot open '//trim(path))

  call expect(' &BINP2')
  read (u, nml=binp2, iostat=ios, iomsg=msg); call check('BINP2')
  write (*, '(A,5(1X,I0))') 'BINP2', lstinp, lstout, lstfrq, lenrun, lpltyp
  call expect(' &BINP3')
  read (u, nml=binp3, iostat=ios, iomsg=msg); call check('BINP3')
  write (*, '(A,4(1X,I0))') 'BINP3', lstgeo, lstnab, lstwak, lstcpv
  call expect(' &BINP4')
  read (u, nml=binp4, iostat=ios, iomsg=msg); call check('BINP4')
  write (*, '(A,1X,I0,1X,ES24.16E3)') 'BINP4', maxit, solres
  call expect(' &BINP5')
  read (u, nml=binp5, iostat=ios, iomsg=msg); call check('BINP5')
  write (*, '(A,1X,I0,1X,ES24.16E3)') 'BINP5', ntstps, dtstep
  call expect(' &BINP6')
  read (u, nml=binp6, iostat=ios, iomsg=msg); call check('BINP6')
  write (*, '(A,5(1X,ES24.16E3))') 'BINP6', rsym, rgpr, rff, rcores, rcorew
  call expect(' &BINP7')
  read (u, nml=binp7, iostat=ios, iomsg=msg); call check('BINP7')
  write (*, '(A,2(1X,ES24.16E3))') 'BINP7', vinf, vsound
  call expect(' &BINP8 ')
  read (u, nml=binp8, iostat=ios, iomsg=msg); call check('BINP8')
  write (*, '(A,5(1X,ES24.16E3))') 'BINP8', aldeg, yawdeg, phidot, thedot, psidot
  call expect(' &BINP8A')
  read (u, nml=binp8a, iostat=ios, iomsg=msg); call check('BINP8A')
  write (*, '(A,6(1X,ES24.16E3))') 'BINP8A', phimax, themax, psimax, wrx, wry, wrz
  call expect(' &BINP8B')
  read (u, nml=binp8b, iostat=ios, iomsg=msg); call check('BINP8B')
  write (*, '(A,6(1X,ES24.16E3))') 'BINP8B', dxmax, dymax, dzmax, wtx, wty, wtz
  call expect(' &BINP9')
  read (u, nml=binp9, iostat=ios, iomsg=msg); call check('BINP9')
  write (*, '(A,6(1X,ES24.16E3))') 'BINP9', cbar, sref, sspan, rmpx, rmpy, rmpz
  call expect(' &BINP10')
  read (u, nml=binp10, iostat=ios, iomsg=msg); call check('BINP10')
  write (*, '(A,4(1X,I0),2(1X,ES24.16E3),2(1X,I0),1X,ES24.16E3)') 'BINP10', norset, nbchge, nczone, nczpch, &
    czdub, vref, nnrot, npexc, cpwarn
  call expect(' &BINP11 ')
  read (u, nml=binp11, iostat=ios, iomsg=msg); call check('BINP11')
  write (*, '(A,5(1X,I0),1X,ES24.16E3)') 'BINP11', norpch, norf, norl, nocf, nocl, vnorm
  call expect(' &BINP11A')
  read (u, nml=binp11a, iostat=ios, iomsg=msg); call check('BINP11A')
  write (*, '(A,5(1X,I0),4(1X,ES24.16E3))') 'BINP11A', nrotpch, nrotrf, nrotrl, nrotcf, nrotcl, angle, vx, vy, vz
  call expect(' &BINP11B')
  read (u, nml=binp11b, iostat=ios, iomsg=msg); call check('BINP11B')
  write (*, '(A,1X,I0)') 'BINP11B', nexclpch
  call expect(' &BINP12')
  read (u, nml=binp12, iostat=ios, iomsg=msg); call check('BINP12')
  write (*, '(A,4(1X,I0))') 'BINP12', kpan, kside, newnab, newsid
  call expect(' &BINP13')
  read (u, nml=binp13, iostat=ios, iomsg=msg); call check('BINP13')
  write (*, '(A,1X,I0)') 'BINP13', nblit
  call expect(' &ASEM1')
  read (u, nml=asem1, iostat=ios, iomsg=msg); call check('ASEM1')
  write (*, '(A,5(1X,ES24.16E3),1X,I0)') 'ASEM1', asemx, asemy, asemz, ascal, athet, nodea
  call expect(' &ASEM2')
  read (u, nml=asem2, iostat=ios, iomsg=msg); call check('ASEM2')
  write (*, '(A,6(1X,ES24.16E3))') 'ASEM2', apxx, apyy, apzz, ahxx, ahyy, ahzz
  call expect(' &COMP1')
  read (u, nml=comp1, iostat=ios, iomsg=msg); call check('COMP1')
  write (*, '(A,5(1X,ES24.16E3),1X,I0)') 'COMP1', compx, compy, compz, cscal, cthet, nodec
  call expect(' &COMP2')
  read (u, nml=comp2, iostat=ios, iomsg=msg); call check('COMP2')
  write (*, '(A,6(1X,ES24.16E3))') 'COMP2', cpxx, cpyy, cpzz, chxx, chyy, chzz

  ! The patches: passed over up to the wake header.
  do
    read (u, '(A)', iostat=ios) line
    if (ios /= 0) call fail('no &WAKE1 record')
    if (line(1:7) == ' &WAKE1') exit
  end do
  backspace (u)
  read (u, nml=wake1, iostat=ios, iomsg=msg); call check('WAKE1')
  write (*, '(A,4(1X,I0))') 'WAKE1', idwak, iflxw, itrftz, intrw
  read (u, '(A)', iostat=ios) line
  if (ios /= 0) call fail('no wake name after &WAKE1')
  write (*, '(A)') 'WAKENAME '//trim(line)
  ! The wake-patch records, up to the trailer's section record.
  do
    read (u, '(A)', iostat=ios) line
    if (ios /= 0) call fail('no &SECT1 record after the wake')
    if (line(1:7) == ' &SECT1') exit
    if (line(1:7) /= ' &WAKE2') call fail('expected &WAKE2, found: '//trim(line))
    backspace (u)
    read (u, nml=wake2, iostat=ios, iomsg=msg); call check('WAKE2')
    write (*, '(A,7(1X,I0))') 'WAKE2', kwpach, kwside, kwline, kwpan1, kwpan2, nodew, initial
  end do
  backspace (u)
  read (u, nml=sect1, iostat=ios, iomsg=msg); call check('SECT1')
  write (*, '(A,6(1X,ES24.16E3),4(1X,I0))') 'SECT1', stx, sty, stz, scale, alf, theta, inmode, tnods, tnps, tints
  call expect(' &ONSTRM')
  read (u, nml=onstrm, iostat=ios, iomsg=msg); call check('ONSTRM')
  write (*, '(A,2(1X,I0))') 'ONSTRM', nonsl, kpsl
  call expect(' &BLPARAM')
  read (u, nml=blparam, iostat=ios, iomsg=msg); call check('BLPARAM')
  write (*, '(A,2(1X,ES24.16E3),1X,I0)') 'BLPARAM', rn, visc, nslbl
  call expect(' &VS1')
  read (u, nml=vs1, iostat=ios, iomsg=msg); call check('VS1')
  write (*, '(A,2(1X,I0))') 'VS1', nvolr, nvolc
  call expect(' &SLIN1')
  read (u, nml=slin1, iostat=ios, iomsg=msg); call check('SLIN1')
  write (*, '(A,1X,I0)') 'SLIN1', nstlin
  close (u)

contains

  ! The next line that is not blank must begin with `head`; it is read
  ! again by the namelist read that follows.
  subroutine expect(head)
    character(len=*), intent(in) :: head
    do
      read (u, '(A)', iostat=ios) line
      if (ios /= 0) call fail('file ends before '//head)
      if (len_trim(line) > 0) exit
    end do
    if (line(1:len(head)) /= head) call fail('expected '//head//', found: '//trim(line))
    backspace (u)
  end subroutine expect

  subroutine check(group)
    character(len=*), intent(in) :: group
    if (ios /= 0) call fail('&'//group//': '//trim(msg))
  end subroutine check

  subroutine fail(what)
    character(len=*), intent(in) :: what
    write (*, '(A)') 'ERROR '//trim(what)
    call exit(1)
  end subroutine fail

end program input_reader
